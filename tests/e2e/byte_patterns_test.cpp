// Exclude patterns are bytes, as names are: a pattern that is not UTF-8, given on the
// command line or in an exclude file, leaves out the entry of those bytes, as du does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(BytePatterns, APatternThatIsNotUtf8ExcludesTheNameOfItsBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string tree = dir.filePath("t").toStdString();
    const std::string bad = tree + "/bad\xff\xfeutf";
    ASSERT_EQ(::mkdir(tree.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(bad.c_str(), 0755), 0);
    QFile file(QString::fromStdString(tree + "/keep"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(7, 'x')), 7);
    file.close();
    {
        std::FILE* big = std::fopen((bad + "/big").c_str(), "w");
        ASSERT_NE(big, nullptr);
        ASSERT_EQ(std::fputs(std::string(5000, 'x').c_str(), big), 1);
        std::fclose(big);
    }
    QFile patterns(dir.filePath("patterns"));
    ASSERT_TRUE(patterns.open(QIODevice::WriteOnly));
    patterns.write("bad\xff\xfeutf\n");
    patterns.close();

    // The shell makes the argument of its bytes; QProcess would make U+FFFD of them.
    for (const char* exclude :
         {"--exclude=\"$(printf 'bad\\377\\376utf')\"", "--exclude-from=\"$2\"",
          "--exclude='bad?"
          "?utf'"}) {
        SCOPED_TRACE(exclude);
        QProcess run;
        run.start("/bin/sh",
                  {"-c", QStringLiteral("exec \"$0\" --format=csv %1 \"$1\"").arg(exclude),
                   QStringLiteral(QM_BUILD_DIR "/quillmere"), QString::fromStdString(tree),
                   dir.filePath("patterns")});
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        const QByteArray out = run.readAllStandardOutput();
        EXPECT_TRUE(out.contains(QByteArray::fromStdString(tree) + "/,1,7,7,1,1,0\n"))
            << out.toStdString();
        EXPECT_TRUE(out.contains("/bad\xff\xfeutf/,2,0,0,0,0,0\n")) << out.toStdString();
    }
    // QTemporaryDir cannot remove a name that is not UTF-8.
    EXPECT_EQ(::unlink((bad + "/big").c_str()), 0);
    EXPECT_EQ(::rmdir(bad.c_str()), 0);
}

}  // namespace
