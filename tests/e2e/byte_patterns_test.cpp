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

// A path given on the command line, or reached through the working directory, whose bytes
// are not UTF-8 is walked, saved, reopened and compared under those bytes: none turns into
// U+FFFD on the way to the system, which would name another directory or none.
TEST(BytePatterns, APathThatIsNotUtf8IsWalkedUnderItsOwnBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string odd = dir.filePath("caf").toStdString() + "\xe9";
    ASSERT_EQ(::mkdir(odd.c_str(), 0755), 0);
    {
        std::FILE* file = std::fopen((odd + "/f").c_str(), "w");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fputs(std::string(5000, 'x').c_str(), file), 1);
        std::fclose(file);
    }
    // $d is the directory, made of its bytes by the shell; $d/r.qmf a results file of it.
    const struct {
        const char* script;
        const char* line;  // after the directory's path
    } runs[] = {
        {"exec \"$0\" -L0 --format=csv \"$d\"", "/,1,5000,5000,1,1,0\n"},
        {"cd \"$d\" && exec \"$0\" -L0 --format=csv .", "/,1,5000,5000,1,1,0\n"},
        {"\"$0\" -L0 -V\"$d/r.qmf\" \"$d\" && exec \"$0\" --format=csv \"$d/r.qmf\"",
         "/,1,5000,5000,1,1,0\n"},
        {"cd \"$d\" && \"$0\" -L0 -Vr.qmf . && exec \"$0\" -C\"$d/r.qmf\" -N --format=csv",
         "/,1,"},  // the results file itself is the one change
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.script);
        QProcess run;
        run.start("/bin/sh", {"-c", QStringLiteral("d=\"$(printf '%s\\351' \"$1\")\"; ") + r.script,
                              QStringLiteral(QM_BUILD_DIR "/quillmere"), dir.filePath("caf")});
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        const QByteArray out = run.readAllStandardOutput();
        EXPECT_TRUE(out.contains(QByteArray::fromStdString(odd) + r.line)) << out.toStdString();
        ::unlink((odd + "/r.qmf").c_str());
    }
    EXPECT_EQ(::unlink((odd + "/f").c_str()), 0);
    EXPECT_EQ(::rmdir(odd.c_str()), 0);
}

}  // namespace
