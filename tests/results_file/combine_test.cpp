#include "results_file/combine.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <tuple>
#include <vector>

#include "../testing/hostile_tree.h"
#include "../testing/recording_progress.h"
#include "../testing/scripted_messages.h"
#include "../testing/test_services.h"
#include "results_file/compare_run.h"
#include "results_file/results_file.h"
#include "tally/row_walk.h"
#include "tally/sort_dirs.h"
#include "tally/tree_walk.h"

using tally::DirectoryResult;
using tally::Outcome;

namespace {

// A listed row as it is shown: level, name, own and total figures.
using Row = std::tuple<int, std::string, std::int32_t, double, std::int32_t, double>;

std::vector<Row> Rows(const DirectoryResult& r) {
    std::vector<Row> rows;
    tally::ForEachListedRow(r, [&rows](const tally::TDirRecord& rec) {
        rows.emplace_back(rec.Level, std::string(rec.Name.View()), rec.OwnFiles,
                          static_cast<double>(rec.OwnSize.Widen()), rec.TotalFiles,
                          static_cast<double>(rec.TotalSize.Widen()));
    });
    return rows;
}

class CombineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }

    // Walks the fixture's directory rel (sorted by size, 4096-byte clusters) leaving out
    // patterns, and saves it as name.qmf; returns the file's name.
    QString Save(const std::string& rel, const std::vector<std::string>& patterns, const char* name,
                 tally::Counting counting = {tally::SizeValue::Narrow(4096)}) {
        tally::ExcludeRules excludes;
        for (const std::string& p : patterns) excludes.Add(p);
        DirectoryResult r;
        testing_support::RecordingProgress progress;
        EXPECT_EQ(tally::RunTotalling(boxes_, probe_, r, Root() + (rel.empty() ? "" : "/" + rel),
                                      counting, tally::SortKey::Size, progress,
                                      tally::DefaultScanThreads(), &excludes),
                  Outcome::Done);
        const QString file = tmp_.filePath(QString::fromLatin1(name) + ".qmf");
        EXPECT_EQ(
            results_file::WriteResultsFile(testing_support::TestServices().With(boxes_), r, file),
            Outcome::Done);
        return file;
    }
    std::string Root() const { return tmp_.path().toStdString() + "/tree"; }

    QTemporaryDir tmp_;
    testing_support::HostileTree tree_{tmp_.path().toStdString() + "/tree"};
    testing_support::ScriptedMessages boxes_;
    platform::ProbeSession probe_;
};

// Subtrees walked apart and put together give the rows of one walk of the whole tree: a
// subtree whose name is in capitals, one walked whole although the top walked it too, and
// one inside another subtree.
TEST_F(CombineTest, SubtreesPutTogetherGiveTheWholeWalk) {
    const QString whole = Save("", {}, "whole");
    const QString top = Save("", {"WINDOWS", "deep/d"}, "top");
    const QStringList subs = {Save("WINDOWS", {}, "windows"), Save("deep/d", {"D"}, "deep-d"),
                              Save("deep/d/D", {}, "deep-d-D"), Save("crowded", {}, "crowded")};
    DirectoryResult expected;
    ASSERT_EQ(results_file::ReadResultsFile(testing_support::TestServices().With(boxes_), expected,
                                            whole),
              Outcome::Done);
    tally::SortDirs(expected, tally::SortKey::Size);

    // Given in any order: one inside another goes into that one.
    for (const QStringList& given : {subs, QStringList{subs[2], subs[3], subs[1], subs[0]}}) {
        SCOPED_TRACE(given.join(' ').toStdString());
        DirectoryResult combined;
        ASSERT_EQ(results_file::CombineResults(testing_support::TestServices().With(boxes_),
                                               combined, top, given),
                  Outcome::Done);
        tally::SortDirs(combined, tally::SortKey::Size);
        EXPECT_EQ(Rows(combined), Rows(expected));
        EXPECT_EQ(combined.Header().ResultPath, expected.Header().ResultPath);
        EXPECT_EQ(combined.Header().MaxLevel, expected.Header().MaxLevel);
        EXPECT_EQ(combined.Header().NameWidth, expected.Header().NameWidth);
        EXPECT_TRUE(boxes_.Calls.empty());
    }
}

// What cannot go into the top result is refused in one box naming the file, and nothing is
// combined: a comparison, a subtree counted another way, a file cut short, two files of one
// subtree.
TEST_F(CombineTest, SubtreesThatCannotGoInAreRefusedByName) {
    const QString top = Save("", {"WINDOWS"}, "top");
    const QString windows = Save("WINDOWS", {}, "windows");
    const QString onDisk = Save("WINDOWS", {}, "on-disk", {{}, true});
    const QString wide = Save("WINDOWS", {}, "wide", {tally::SizeValue::Narrow(65536)});
    const QString compared = tmp_.filePath("compared.qmf");
    {
        DirectoryResult r;
        ASSERT_EQ(
            results_file::ReadResultsFile(testing_support::TestServices().With(boxes_), r, windows),
            Outcome::Done);
        results_file::CompareRequest request;
        request.FromCommandLine = true;
        request.File1 = request.File2 = windows;
        ASSERT_EQ(results_file::RunComparison(r, request, {},
                                              testing_support::TestServices().With(boxes_)),
                  Outcome::Done);
        ASSERT_EQ(results_file::WriteResultsFile(testing_support::TestServices().With(boxes_), r,
                                                 compared),
                  Outcome::Done);
    }
    const QString cut = tmp_.filePath("cut.qmf");
    {
        QFile whole(windows), part(cut);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && part.open(QIODevice::WriteOnly));
        // The header, the start directory's record and 5 bytes of the next one.
        const qint64 start = 22 + 22 + static_cast<qint64>(Root().size() + 10) + 1;
        part.write(whole.read(start + 5));
    }
    const QString nothing = QStringLiteral(" Nothing has been combined.");
    const QString clusters = QStringLiteral("sizes rounded up to clusters of ");
    const struct {
        QStringList Subs;
        QString Message;
    } cases[] = {
        {{compared}, "The results file " + compared + " holds a comparison, not a walk." + nothing},
        {{windows, onDisk},
         "The results file " + onDisk + " was counted as space on disk, but " + top + " as " +
             clusters + "4096 bytes. Results counted in different ways cannot be combined." +
             nothing},
        {{wide},
         "The results file " + wide + " was counted as " + clusters + "65536 bytes, but " + top +
             " as " + clusters + "4096 bytes. Results counted in different ways cannot be " +
             "combined." + nothing},
        {{cut},
         "The results file " + cut + " cannot be combined: File may be corrupt, 0 directories " +
             "read." + nothing},
        {{windows, windows},
         "The results files " + windows + " and " + windows + " both hold " +
             QString::fromStdString(Root()) + "/WINDOWS/." + nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Subs.join(' ').toStdString());
        boxes_.Calls.clear();
        DirectoryResult combined;
        EXPECT_EQ(results_file::CombineResults(testing_support::TestServices().With(boxes_),
                                               combined, top, c.Subs),
                  Outcome::Failed);
        EXPECT_TRUE(combined.Empty());
        ASSERT_EQ(boxes_.Calls.size(), 1U);
        EXPECT_EQ(boxes_.Calls[0].Text.toStdString(), c.Message.toStdString());
    }
}

// A top result of an older file holds the display form of a name in capitals (Windows for
// WINDOWS): the subtree walked at WINDOWS goes in there all the same.
TEST_F(CombineTest, AnOlderTopFileIsSearchedByTheNamesItWrote) {
    DirectoryResult older;
    ASSERT_EQ(results_file::ReadResultsFile(testing_support::TestServices().With(boxes_), older,
                                            Save("", {"WINDOWS"}, "top")),
              Outcome::Done);
    std::int32_t windows = -1;
    for (std::int32_t i = 1; i <= older.LastIndex(); ++i)
        if (older.Record(i).Level == 2 && older.Record(i).Name.View() == "WINDOWS") windows = i;
    ASSERT_GT(windows, 0);
    older.SetName(older.EditRecord(windows), "Windows");
    older.SetMaking({});
    const QString olderFile = tmp_.filePath("older.qmf");
    ASSERT_EQ(results_file::WriteResultsFile(testing_support::TestServices().With(boxes_), older,
                                             olderFile),
              Outcome::Done);

    DirectoryResult combined;
    ASSERT_EQ(results_file::CombineResults(testing_support::TestServices().With(boxes_), combined,
                                           olderFile, {Save("WINDOWS", {}, "windows")}),
              Outcome::Done);
    std::int32_t files = 0;  // below Windows: those of the subtree walked at WINDOWS
    for (std::int32_t i = 1; i <= combined.LastIndex(); ++i)
        if (combined.Record(i).Level == 2 && combined.Record(i).Name.View() == "Windows")
            files = combined.Record(i).TotalFiles;
    EXPECT_GT(files, 0);
    EXPECT_FALSE(combined.Header().Making.ExactNames);
    EXPECT_TRUE(boxes_.Calls.empty());
}

// A subtree that is no directory of the top result is refused, and nothing is combined.
TEST_F(CombineTest, SubtreeOutsideTheTopIsRefused) {
    const QString top = Save("WINDOWS", {}, "top");
    const QString outside = Save("crowded", {}, "outside");
    DirectoryResult combined;
    EXPECT_EQ(results_file::CombineResults(testing_support::TestServices().With(boxes_), combined,
                                           top, {outside}),
              Outcome::Failed);
    EXPECT_TRUE(combined.Empty());
    ASSERT_EQ(boxes_.Calls.size(), 1U);
    EXPECT_EQ(boxes_.Calls[0].Kind, platform::MsgKind::Error);
    EXPECT_TRUE(boxes_.Calls[0].Text.contains(QStringLiteral("which is not a directory of")))
        << boxes_.Calls[0].Text.toStdString();
}

}  // namespace
