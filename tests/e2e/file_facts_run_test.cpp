// The largest files, the owners and the age of the data that build/quillmere lists, beside
// what find says of the same tree.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include "quillmere_process.h"

namespace {

using e2e::RunOutcome;
using e2e::RunQuillmere;

// Standard output comes back as one string. A find that does not start or end within 30 seconds
// fails the test through EXPECT, since ASSERT cannot be used in a function that returns a value;
// the caller then goes on with what was read.
QString Find(const QStringList& arguments) {
    QProcess find;
    find.start("find", arguments);
    EXPECT_TRUE(find.waitForFinished(30000));
    return QString::fromUtf8(find.readAllStandardOutput());
}

// Each test gets a fresh tree of five files with five different sizes, so the order of the largest
// is never a tie: c/big 90000, a/run.log 7000, a/one 5000, top 10, a/b/two 1. The tests rely on
// these sizes and on the two ages set below.
class FileFactsRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        tree_ = dir_.filePath("srv");
        for (const char* d : {"a/b", "c"}) ASSERT_TRUE(QDir(tree_).mkpath(d));
        for (const auto& [name, size] : std::map<QString, qint64>{{"top", 10},
                                                                  {"a/one", 5000},
                                                                  {"a/b/two", 1},
                                                                  {"a/run.log", 7000},
                                                                  {"c/big", 90000}}) {
            QFile f(tree_ + '/' + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(QByteArray(size, 'x')), size);
        }
        // Two files last changed long ago.
        QFile old(tree_ + "/a/one");
        // ReadWrite does not truncate as WriteOnly alone would, so the file keeps its 5000 bytes;
        // setFileTime needs the file open.
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addDays(-400),
                                    QFileDevice::FileModificationTime));
        QFile month(tree_ + "/a/b/two");
        ASSERT_TRUE(month.open(QIODevice::ReadWrite));
        ASSERT_TRUE(month.setFileTime(QDateTime::currentDateTime().addDays(-10),
                                      QFileDevice::FileModificationTime));
    }

    QTemporaryDir dir_;
    QString tree_;
};

}  // namespace

TEST_F(FileFactsRun, JsonListsWhatFindFinds) {
    const RunOutcome run = RunQuillmere(
        {"--largest-files=3", "--by-owner", "--by-age", "--max-depth=0", "--format=json", tree_});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QJsonDocument doc = QJsonDocument::fromJson(run.Out.toUtf8());
    ASSERT_TRUE(doc.isObject()) << run.Out.toStdString();

    // find -type f -printf '%s %p\n' | sort -n | tail -3, largest first.
    QStringList found =
        Find({tree_, "-type", "f", "-printf", "%s %p\n"}).split('\n', Qt::SkipEmptyParts);
    // Sizes are compared as numbers: as text, "5000" would come before "10000" in a descending
    // order.
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        return a.section(' ', 0, 0).toLongLong() > b.section(' ', 0, 0).toLongLong();
    });
    QStringList listed;
    for (const QJsonValue f : doc["largest_files"].toArray())
        listed << QString::number(f["size"].toInteger()) + ' ' + f["path"].toString();
    // Both sides are "size path" strings, so the paths must match too, written from tree_ as find
    // writes them. The three are c/big, a/run.log and a/one.
    EXPECT_EQ(listed, found.mid(0, 3));

    // find -type f -printf '%u %s\n', summed per user.
    std::map<QString, qint64> owned;
    for (const QString& line :
         Find({tree_, "-type", "f", "-printf", "%u %s\n"}).split('\n', Qt::SkipEmptyParts))
        owned[line.section(' ', 0, 0)] += line.section(' ', 1, 1).toLongLong();
    std::map<QString, qint64> listedOwners;
    // Rows with the same user are added up, as on find's side, so the maps compare totals per user
    // name.
    for (const QJsonValue o : doc["owners"].toArray())
        listedOwners[o["user"].toString()] += o["size"].toInteger();
    EXPECT_EQ(listedOwners, owned);

    // find -mtime: modified under a day, under 30 days, over 365 days.
    const auto count = [&](const QStringList& test) {
        // Without an action find prints one path a line, so the newlines count the files.
        return Find(QStringList{tree_, "-type", "f"} + test).count('\n');
    };
    const QJsonObject ages = doc["ages"].toObject();
    // find drops the fraction of a day before it compares, so -1 means less than 24 hours: the
    // three files just written.
    EXPECT_EQ(ages["day"]["files"].toInteger(), count({"-mtime", "-1"}));
    // The three classes are summed because find gives one count for under 30 days: the three new
    // files and a/b/two at 10 days, 4 in all.
    EXPECT_EQ(ages["day"]["files"].toInteger() + ages["week"]["files"].toInteger() +
                  ages["month"]["files"].toInteger(),
              count({"-mtime", "-30"}));
    // +364 means at least 365 whole days, which only a/one reaches at 400; hence the 5000 bytes
    // below.
    EXPECT_EQ(ages["older"]["files"].toInteger(), count({"-mtime", "+364"}));
    EXPECT_EQ(ages["older"]["size"].toInteger(), 5000);
}

TEST_F(FileFactsRun, AMistakenCountIsAUsageError) {
    for (const char* wrong : {"--largest-files=0", "--largest-files=x", "--largest-files=+3"}) {
        const RunOutcome run = RunQuillmere({wrong, "--format=text", tree_});
        EXPECT_EQ(run.ExitCode, 2) << wrong;
        EXPECT_TRUE(run.Err.contains("'--largest-files'")) << run.Err.toStdString();
    }
}

// Saved, the facts come back with the result; compared with the disk, a file that grew into
// the list of the largest is named with the one it pushed out, and its owner's growth.
TEST_F(FileFactsRun, AResultsFileKeepsThemAndAComparisonSaysWhatChanged) {
    // Saved beside the tree, not in it, so that the results file does not show up as a change in
    // the comparison.
    const QString saved = dir_.filePath("srv.qmf");
    const QStringList asked = {"--largest-files=2", "--by-owner", "--by-age"};
    ASSERT_EQ(RunQuillmere(asked + QStringList{"-V" + saved, "-X", tree_}).ExitCode, 0);
    const RunOutcome walked = RunQuillmere(asked + QStringList{"--format=json", tree_});
    const RunOutcome opened = RunQuillmere(asked + QStringList{"--format=json", saved});
    ASSERT_EQ(opened.ExitCode, 0) << opened.Err.toStdString();
    const QJsonDocument a = QJsonDocument::fromJson(walked.Out.toUtf8());
    const QJsonDocument b = QJsonDocument::fromJson(opened.Out.toUtf8());
    EXPECT_EQ(b["largest_files"], a["largest_files"]);
    EXPECT_EQ(b["owners"], a["owners"]);
    // The two walks happen at slightly different moments, but a file 400 days old is far from the
    // limit of its class.
    EXPECT_EQ(b["ages"]["older"], a["ages"]["older"]);
    EXPECT_EQ(b["directories"][0]["newest_file"], a["directories"][0]["newest_file"]);

    QFile grown(tree_ + "/a/b/two");
    // Append keeps the one byte already there: 1 + 9999 = 10000, which passes the 7000 of
    // a/run.log.
    ASSERT_TRUE(grown.open(QIODevice::Append));
    ASSERT_EQ(grown.write(QByteArray(9999, 'y')), 9999);  // 10000 bytes: second largest now
    // Closing writes out what QFile still buffers, so it must come before the run that reads the
    // size from disk.
    grown.close();
    const RunOutcome compared = RunQuillmere(
        {"-C" + saved, "--largest-files=2", "--by-owner", "--format=csv", "-I", "-D", "-N"});
    ASSERT_EQ(compared.ExitCode, 0) << compared.Err.toStdString();
    const QString csv = compared.Out;
    // c/big is in both lists of two and gets no row. An empty size means not in that list:
    // a/run.log still has its 7000 bytes on disk. The blank line at the end proves that no third
    // row follows.
    EXPECT_TRUE(csv.contains("\nlargest_file,earlier_size,later_size\n" + tree_ +
                             "/a/b/two,,10000\n" + tree_ + "/a/run.log,7000,\n\n"))
        << csv.toStdString();
    // No file was added, so the count changes by 0 and the size by 10000 - 1 = 9999.
    EXPECT_TRUE(csv.contains(",0,9999,")) << csv.toStdString();  // the owner: files, size
}
