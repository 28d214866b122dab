// build/quillmere run without a display on the cases where a result's names or its way of
// counting decide what a comparison says: directories whose names differ only in case, an
// older results file (names in display form) beside a newer one, results counted in
// different ways, and an ncdu export with a directory that ncdu left out by a pattern.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "quillmere_process.h"

namespace {

using e2e::RunQuillmere;

class ResultMakingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        tree_ = dir_.filePath(QStringLiteral("t"));
        for (const char* d : {"Docs", "DOCS", "GL"}) ASSERT_TRUE(QDir(tree_).mkpath(d));
        Write("Docs/a", 1000);
        Write("DOCS/a", 1000);
        Write("GL/g", 10);
    }
    void Write(const char* name, qint64 size) {
        QFile f(tree_ + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(QByteArray(size, 'x')), size);
    }
    QString File(const char* name) const { return dir_.filePath(QLatin1String(name)); }
    // Runs the program; its standard output, after checking the exit status and that
    // standard error holds exactly err.
    QString Run(const QStringList& arguments, int status = 0, const QString& err = {}) {
        const e2e::RunOutcome run = RunQuillmere(arguments);
        EXPECT_TRUE(run.Finished);
        EXPECT_EQ(run.ExitCode, status) << run.Err.toStdString();
        EXPECT_EQ(run.Err, err);
        return run.Out;
    }
    // The CSV rows of a listing with the tree's path taken out, header left out.
    QStringList Rows(const QString& csv) const {
        QStringList rows = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!rows.isEmpty()) rows.removeFirst();
        for (QString& row : rows) row.replace(tree_, QStringLiteral("T"));
        return rows;
    }

    QTemporaryDir dir_;
    QString tree_;
};

TEST_F(ResultMakingTest, NamesThatDifferOnlyInCaseAreTwoDirectoriesEverywhere) {
    Run({"-V" + File("d1.qmf"), "-X", tree_});
    Write("DOCS/big", 3000000);
    Run({"-V" + File("d2.qmf"), "-X", tree_});
    EXPECT_EQ(Rows(Run({"-C" + File("d1.qmf"), "-C" + File("d2.qmf"), "--format=csv"})),
              (QStringList{"T/,1,3000000,0,1,0,both", "T/DOCS/,2,3000000,3000000,1,1,both"}));
    // Read back, every directory keeps its own name, sorted with a fixed order.
    EXPECT_EQ(Rows(Run({File("d2.qmf"), "--format=csv"})),
              (QStringList{"T/,1,3002010,0,4,0,0", "T/DOCS/,2,3001000,3001000,2,2,0",
                           "T/Docs/,2,1000,1000,1,1,0", "T/GL/,2,10,10,1,1,0"}));
}

// A results file of the tree above as the program wrote it before names were kept as on
// disk: start path /tmp/w38demo/t/, then "Docs" twice (Docs and DOCS, 1000 bytes each)
// and "Gl" (GL, 10 bytes), counted with cluster size 0, and no trailer.
const char kOlderFile[] =
    "514d46313630303202057bb521952641a50000d92d1901000100000003000000000000000000000000000f"
    "002f746d702f77333864656d6f2f742f6302000400000003000000010000008a000000007a0400446f6373"
    "6302000400000003000000010000008a000000007a0400446f63736302000400000003000000010000008400"
    "000000200200476c65";

TEST_F(ResultMakingTest, AnOlderFileIsComparedByTheNamesItWrote) {
    QFile older(File("older.qmf"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    ASSERT_GT(older.write(QByteArray::fromHex(kOlderFile)), 0);
    older.close();
    Run({"-V" + File("newer.qmf"), "-X", tree_});
    // Nothing changed: no directory is gone and new, each keeps its name as on disk.
    const QStringList same{"T/,1,0,0,0,0,both", "T/DOCS/,2,0,0,0,0,both", "T/Docs/,2,0,0,0,0,both",
                           "T/GL/,2,0,0,0,0,both"};
    EXPECT_EQ(Rows(Run({"-C" + File("older.qmf"), "-C" + File("newer.qmf"), "-N", "-I", "-D",
                        "--format=csv"})),
              same);
    // An older file says nothing of how it was counted: nothing is refused.
    EXPECT_EQ(Rows(Run({"-L4096", "-C" + File("older.qmf"), "-C" + File("newer.qmf"), "-N", "-I",
                        "-D", "--format=csv"})),
              same);
}

TEST_F(ResultMakingTest, ResultsCountedInDifferentWaysAreNotCompared) {
    Run({"--disk-usage", "-V" + File("du.qmf"), "-X", tree_});
    Run({"-L4096", "-V" + File("4k.qmf"), "-X", tree_});
    Run({"-L8192", "-V" + File("8k.qmf"), "-X", tree_});
    const QString refused = QStringLiteral(
        "Warning: 1st file was counted as %1, but %2 as %3. Results counted in different ways "
        "cannot be compared.\n");
    EXPECT_EQ(
        Run({"-C" + File("du.qmf"), "-C" + File("4k.qmf"), "--format=csv"}, 1,
            refused.arg("space on disk", "2nd file", "sizes rounded up to clusters of 4096 bytes")),
        QString());
    EXPECT_EQ(Run({"-C" + File("4k.qmf"), "-C" + File("8k.qmf"), "--format=csv"}, 1,
                  refused.arg("sizes rounded up to clusters of 4096 bytes", "2nd file",
                              "sizes rounded up to clusters of 8192 bytes")),
              QString());
    // The disk is walked as the file was counted, unless the command line says otherwise.
    EXPECT_EQ(Rows(Run({"-C" + File("du.qmf"), "--format=csv"})), QStringList{"T/,1,0,0,0,0,both"});
    EXPECT_EQ(
        Run({"-L4096", "-C" + File("du.qmf"), "--format=csv"}, 1,
            refused.arg("space on disk", "the disk", "sizes rounded up to clusters of 4096 bytes")),
        QString());
    // Other excludes are compared, with a warning naming both.
    Run({"-L4096", "--exclude=GL", "-V" + File("4kx.qmf"), "-X", tree_});
    EXPECT_EQ(Rows(Run({"-C" + File("4k.qmf"), "-C" + File("4kx.qmf"), "--format=csv"}, 1,
                       "Warning: Only 2nd file left out \"GL\". What only one of them left out "
                       "shows as changed.\n")),
              (QStringList{"T/,1,-4096,0,-1,0,both", "T/GL/,2,-4096,-4096,-1,-1,both"}));
    // The disk is walked with the file's excludes: no warning, and nothing changed.
    EXPECT_EQ(Rows(Run({"-C" + File("4kx.qmf"), "--format=csv"})),
              QStringList{"T/,1,0,0,0,0,both"});
}

TEST_F(ResultMakingTest, AnEntryNcduLeftOutIsADirectoryNotEntered) {
    ASSERT_TRUE(QDir(tree_).mkpath("logs"));
    Write("logs/today", 5000);
    Write("f", 1);
    QProcess ncdu;
    ncdu.start("ncdu", {"-o", File("ncdu.json"), "--exclude", "logs", tree_});
    if (!ncdu.waitForStarted()) GTEST_SKIP() << "ncdu is not installed";
    ASSERT_TRUE(ncdu.waitForFinished());
    ASSERT_EQ(ncdu.exitCode(), 0);
    const QStringList walked = Rows(Run({"-L4096", "--exclude=logs", "--format=csv", tree_}));
    EXPECT_EQ(walked, (QStringList{"T/,1,32768,20480,4,1,0", "T/DOCS/,2,4096,4096,1,1,0",
                                   "T/Docs/,2,4096,4096,1,1,0", "T/GL/,2,4096,4096,1,1,0",
                                   "T/logs/,2,0,0,0,0,0"}));
    EXPECT_EQ(Rows(Run({"-L4096", "--format=csv", File("ncdu.json")})), walked);
    // The program's own export says what it left out; read back, it says so again.
    Run({"--exclude=logs", "--export=" + File("own.json"), "-X", tree_});
    QFile own(File("own.json"));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_TRUE(own.readLine().startsWith(
        "[1,2,{\"progname\":\"quillmere\",\"progver\":\"" QUILLMERE_VERSION "\",\"timestamp\":"));
    Run({"-L4096", "-V" + File("own.qmf"), File("own.json")});
    EXPECT_EQ(Rows(Run({"-C" + File("own.qmf"), "--format=csv"})),
              QStringList{"T/,1,0,0,0,0,both"});
}

}  // namespace
