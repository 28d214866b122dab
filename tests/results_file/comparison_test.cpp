/*
 * Checks results_file::RunComparison, both for two saved results files and for a saved file
 * against the disk as it is now. Small trees are written to files by the fixture or by a real
 * walk, the comparison reads them back, and the signed changes it leaves in r_ are checked as
 * listed rows. The hooks stand in for the file dialogs, for going to the start directory and for
 * the walk, while services_ records message boxes and cursors. Several tests run more than one
 * comparison on the same r_ and messages_, so recorded messages are cleared between runs, and a
 * run that fails must not leave an earlier comparison showing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "../testing/fixture_files.h"
#include "../testing/permission_override.h"
#include "../testing/recording_desktop.h"
#include "../testing/recording_progress.h"
#include "../testing/scripted_messages.h"
#include "../testing/test_services.h"
#include "platform/screen_cursor.h"
#include "result_fixture.h"
#include "results_file/compare_run.h"
#include "results_file/results_file.h"
#include "tally/row_walk.h"
#include "tally/tree_walk.h"

namespace {

using platform::MsgAnswer;
using platform::MsgKind;
using results_file::CompareKind;
using results_file::CompareRequest;
using results_testing::Dir;
using tally::Outcome;
using Rows = std::vector<std::string>;

// Level, name, own files and own bytes, in depth-first order: A holds E and D, and E holds F. B
// stands before A on purpose of no sorted input, so rows expected in name order show that the
// comparison sorted them. In all it has 16 files and 34580 bytes, of which 14 files and 26388
// bytes lie below the start directory.
const std::vector<Dir> kTree = {
    {1, "", 2, 8192}, {2, "B", 7, 1000}, {2, "A", 1, 4096}, {3, "E", 5, 20480},
    {4, "F", 1, 512}, {3, "D", 0, 0},    {2, "C", 0, 300},
};

// Points TMPDIR, and with it the comparison's temporary files, at a folder of the test.
class TempFolder {
public:
    // The old value is read in the initializer, before the body overwrites it. Instances can be
    // nested: the inner one saves the outer one's path and puts it back when its scope ends.
    explicit TempFolder(const QString& path) : old_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TempFolder() { qputenv("TMPDIR", old_); }

private:
    QByteArray old_;
};

// Holds two folders so that the saved files in dir_ never mix with the comparison's temporary
// files in temp_. What is left over in temp_ after a run can then be checked by itself.
class Comparison : public ::testing::Test {
protected:
    // Builds the tree as a finished result and writes it through the real file writer, so the
    // comparison reads a genuine results file. A name used again replaces the file, which lets a
    // loop call Compare many times.
    QString Save(const std::vector<Dir>& tree, const QString& name,
                 const std::string& path = "/data/", double time = 738000.25,
                 long double freeSpace = 1e9L) {
        tally::DirectoryResult t;
        results_testing::BuildResult(t, tree, path, time, freeSpace);
        const QString file = dir_.filePath(name);
        EXPECT_EQ(results_file::WriteResultsFile(testing_support::TestServices().With(messages_), t,
                                                 file),
                  Outcome::Done);
        return file;
    }
    // Compares two files as the command line does.
    bool CompareFiles(const QString& earlier, const QString& later, CompareRequest request = {}) {
        // The request is a copy, so the caller's object keeps its own file names and can be used
        // again. Failed and Cancelled both come back as false; tests that need to tell them apart
        // call RunComparison themselves.
        request.FromCommandLine = true;
        request.File1 = earlier;
        request.File2 = later;
        return results_file::RunComparison(r_, request, hooks_, services_.Get()) == Outcome::Done;
    }
    // Rows come back as name, level, own/total files and own/total bytes. "a 2 4/4 100/100" is
    // directory a on level 2 with 4 files and 100 bytes more than before. The start directory has
    // an empty name, so its row begins with a space.
    Rows Compare(const std::vector<Dir>& earlier, const std::vector<Dir>& later,
                 CompareRequest request = {}) {
        EXPECT_TRUE(CompareFiles(Save(earlier, "1.QMF"), Save(later, "2.QMF"), request));
        return results_testing::ListedRows(r_);
    }
    // Sees only files that have a name in the folder. A temporary file created without one is not
    // counted, so an empty list while a comparison runs does not mean that none is open.
    QStringList TempFiles() const {
        return QDir(temp_.path()).entryList({"TMPDSK0*"}, QDir::Files);
    }

    QTemporaryDir dir_;
    QTemporaryDir temp_;
    // Must stay below temp_: members are built in the order of declaration, and this one needs the
    // folder's path. They are destroyed in reverse, so TMPDIR is put back before the folder is
    // removed.
    TempFolder folder_{temp_.path()};
    tally::DirectoryResult r_;
    results_file::CompareHooks hooks_;
    testing_support::TestServices services_;
    // A reference into services_, so it has to be declared after it. Answers scripted here reach
    // the comparison through services_.Get(), and the boxes it shows are recorded here.
    testing_support::ScriptedMessages& messages_ = services_.Messages;
    testing_support::RecordingDesktop& desktop_ = services_.Desktop;
};

// The start directory is listed even when nothing changed, which keeps the list from being empty.
// Including unchanged directories brings in the other six as well, all with zero changes.
TEST_F(Comparison, SameResultListsOnlyTheStartUnlessUnchangedIsIncluded) {
    EXPECT_EQ(Compare(kTree, kTree), Rows{" 1 0/0 0/0"});
    EXPECT_TRUE(r_.Filter().CompareMode);
    CompareRequest unchanged;
    unchanged.IncludeUnchanged = true;
    EXPECT_EQ(Compare(kTree, kTree, unchanged),
              (Rows{" 1 0/0 0/0", "A 2 0/0 0/0", "D 3 0/0 0/0", "E 3 0/0 0/0", "F 4 0/0 0/0",
                    "B 2 0/0 0/0", "C 2 0/0 0/0"}));
    EXPECT_TRUE(messages_.Calls.empty());
    EXPECT_TRUE(TempFiles().isEmpty());
}

// Docs goes from 1 file and 100 bytes to 3 and 350, a change of 2 and 250. New adds 2 files and
// 100 bytes and Old takes away the same, so the start directory totals 2 and 250.
TEST_F(Comparison, MatchesDirectoriesByNameIgnoringCase) {
    // A rename is a directory gone and a new one; a change of case only is the same one,
    // under its earlier name.
    EXPECT_EQ(
        Compare({{1, ""}, {2, "Old", 2, 100}, {2, "Docs", 1, 100}},
                {{1, ""}, {2, "New", 2, 100}, {2, "DOCS", 3, 350}}),
        (Rows{" 1 0/2 0/250", "Docs 2 2/2 250/250", "New 2 2/2 100/100", "Old 2 -2/-2 -100/-100"}));
}

// A directory missing from the later result counts as zero there, and so does each one below it. X
// loses 1 + 2 + 3 = 6 files and 600 bytes. The start directory itself gained 1 file and 10 bytes,
// so its totals are 1 - 6 = -5 and 10 - 600 = -590. K did not change and is not listed.
TEST_F(Comparison, MissingSubtreeIsNegativeThroughout) {
    EXPECT_EQ(
        Compare(
            {{1, "", 1, 10}, {2, "X", 1, 100}, {3, "Y", 2, 200}, {4, "Z", 3, 300}, {2, "K", 1, 5}},
            {{1, "", 2, 20}, {2, "K", 1, 5}}),
        (Rows{" 1 1/-5 10/-590", "X 2 -1/-6 -100/-600", "Y 3 -2/-5 -200/-500",
              "Z 4 -3/-3 -300/-300"}));
}

TEST_F(Comparison, ThresholdsAndIncludeBoxes) {
    // The changes are a +100, b +101, c -100, d -101 and e 0, so each side has one change exactly
    // at the threshold of 100 and one just beyond it.
    const std::vector<Dir> earlier = {{1, ""},           {2, "a", 0, 1000}, {2, "b", 0, 1000},
                                      {2, "c", 0, 1000}, {2, "d", 0, 1000}, {2, "e", 0, 0}};
    const std::vector<Dir> later = {{1, ""},          {2, "a", 0, 1100}, {2, "b", 0, 1101},
                                    {2, "c", 0, 900}, {2, "d", 0, 899},  {2, "e", 0, 0}};
    struct Case {
        bool Up, Down, Unchanged;
        const char* Increase;
        const char* Decrease;
        std::vector<std::string> Listed;  // below the start directory
    };
    // A change has to be greater than the threshold, not equal to it: with 100, a and c drop out
    // and b and d stay. With 0, a and c are listed too, but e needs the box for unchanged
    // directories.
    const Case cases[] = {
        {true, true, false, "0", "0", {"a", "b", "c", "d"}},
        {true, true, false, "-100", "100", {"b", "d"}},  // signs do not matter
        {true, true, false, "100", "-100", {"b", "d"}},
        {true, false, false, "0", "junk", {"a", "b"}},  // an unchecked box is not parsed
        {false, true, false, "junk", "0", {"c", "d"}},
        {false, false, false, "0", "0", {}},
        {false, false, true, "0", "0", {"e"}},
    };
    for (const Case& c : cases) {
        CompareRequest request;
        request.IncludeIncrease = c.Up;
        request.IncludeDecrease = c.Down;
        request.IncludeUnchanged = c.Unchanged;
        request.IncreaseText = c.Increase;
        request.DecreaseText = c.Decrease;
        Compare(earlier, later, request);
        std::vector<std::string> listed;
        tally::ForEachListedRow(r_, [&](const tally::TDirRecord& rec) {
            // Leaves out the start directory, which is listed whatever the boxes say.
            if (rec.Level > 1) listed.emplace_back(rec.Name.View());
        });
        EXPECT_EQ(listed, c.Listed) << c.Up << c.Down << c.Unchanged << c.Increase << c.Decrease;
    }
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(Comparison, SortsTheResultAsChosen) {
    // The totals change by +4 files and +100 bytes for a, 0 and +300 for b, and -5 and -300 for c,
    // so the two sort keys give different orders.
    const std::vector<Dir> earlier = {
        {1, ""}, {2, "a", 1, 1000}, {2, "b", 1, 1000}, {2, "c", 9, 1000}};
    const std::vector<Dir> later = {
        {1, ""}, {2, "a", 5, 1100}, {2, "b", 1, 1300}, {2, "c", 4, 700}};
    CompareRequest bySize;
    bySize.Sort = tally::SortKey::Size;
    // The order goes by signed change, largest first, not by how big the change is: c changed by
    // as many bytes as b but comes last with -300.
    EXPECT_EQ(Compare(earlier, later, bySize),
              (Rows{" 1 0/-1 0/100", "b 2 0/0 300/300", "a 2 4/4 100/100", "c 2 -5/-5 -300/-300"}));
    CompareRequest byFiles;
    byFiles.Sort = tally::SortKey::Files;
    EXPECT_EQ(Compare(earlier, later, byFiles),
              (Rows{" 1 0/-1 0/100", "a 2 4/4 100/100", "b 2 0/0 300/300", "c 2 -5/-5 -300/-300"}));
}

// Beside the changes the comparison keeps each directory's own later size, found again
// after the table was sorted; a directory only the earlier result holds keeps its earlier
// size. A saved comparison opened again has none.
TEST_F(Comparison, KeepsEachDirectorysLaterSize) {
    CompareRequest bySize;
    bySize.Sort = tally::SortKey::Size;
    Compare(kTree,
            {{1, "", 2, 8192},
             {2, "A", 1, 5000},
             {3, "E", 5, 20480},
             {2, "C", 0, 300},
             {2, "N", 1, 700}},
            bySize);
    std::map<std::string, double> later;
    // Goes over the whole table instead of the listed rows, because directories that did not
    // change, such as C and E, must have a later size too.
    for (std::int32_t i = 0; i <= r_.LastIndex(); ++i) {
        const tally::TDirRecord& rec = r_.Record(i);
        const std::optional<tally::SizeValue> own = r_.Later().Own(rec);
        ASSERT_TRUE(own) << rec.Name.View();
        later[std::string(rec.Name.View())] = static_cast<double>(own->Widen());
    }
    // B, D and F are missing from the later result and show their earlier sizes, 1000, 0 and 512.
    // N exists only in the later one and shows 700.
    EXPECT_EQ(later, (std::map<std::string, double>{{"", 8192},
                                                    {"A", 5000},
                                                    {"B", 1000},
                                                    {"C", 300},
                                                    {"D", 0},
                                                    {"E", 20480},
                                                    {"F", 512},
                                                    {"N", 700}}));
    // The file is read back into the same r_, so the later sizes still held from the comparison
    // have to be dropped by the reading.
    ASSERT_EQ(results_file::WriteResultsFile(testing_support::TestServices().With(messages_), r_,
                                             dir_.filePath("diff.QMF")),
              Outcome::Done);
    ASSERT_EQ(results_file::ReadResultsFile(testing_support::TestServices().With(messages_), r_,
                                            dir_.filePath("diff.QMF")),
              Outcome::Done);
    EXPECT_TRUE(r_.Later().Empty());
}

TEST_F(Comparison, HeaderTellsBothResults) {
    ASSERT_TRUE(CompareFiles(Save(kTree, "1.QMF", "/data/", 730000.5, 1e9L),
                             Save(kTree, "2.QMF", "/data/", 738000.75, 7e8L)));
    // The header's time is that of the later result and CompareTime that of the earlier one.
    // FreeSpace becomes a change, 7e8 - 1e9 = -3e8, while CompareFree keeps the earlier amount
    // itself.
    EXPECT_EQ(r_.Header().ResultTime, 738000.75);
    EXPECT_EQ(r_.Header().CompareTime, 730000.5);
    EXPECT_EQ(r_.Header().FreeSpace, tally::SizeValue::Narrow(-3e8L));
    EXPECT_EQ(r_.Header().CompareFree, tally::SizeValue::Narrow(1e9L));
    // The limits of a request with no thresholds given lie just under one byte: a change of 1 byte
    // passes and a change of 0 does not.
    EXPECT_EQ(r_.Filter().ListThreshold, tally::SizeValue::Narrow(0.99L));
    EXPECT_EQ(r_.Filter().DecreaseThreshold, tally::SizeValue::Narrow(-0.99L));
}

// -1 is an unknown free space (an export, a drive that gave no answer): a side unknown
// gives an unknown change, never a number made from it.
TEST(FreeSpaceChange, UnknownOnEitherSideStaysUnknown) {
    using tally::SizeValue;
    // Plain subtraction would turn two unknown sides into 0, which reads as no change, and an
    // unknown earlier side with 81554968576 later into 81554968577.
    const SizeValue unknown = tally::kSizeMinusOne;
    EXPECT_EQ(results_file::FreeSpaceChange(SizeValue::Narrow(1e9L), SizeValue::Narrow(7e8L)),
              SizeValue::Narrow(-3e8L));
    EXPECT_EQ(results_file::FreeSpaceChange(unknown, unknown), unknown);
    EXPECT_EQ(results_file::FreeSpaceChange(unknown, SizeValue::Narrow(81554968576.0L)), unknown);
    EXPECT_EQ(results_file::FreeSpaceChange(SizeValue::Narrow(4096.0L), unknown), unknown);
}

TEST_F(Comparison, SavedComparisonMarksLeavesAndOpensAgain) {
    Compare(kTree, {{1, ""}, {2, "A", 1, 4096}, {3, "N", 1, 1}, {2, "C"}});
    ASSERT_EQ(results_file::WriteResultsFile(testing_support::TestServices().With(messages_), r_,
                                             dir_.filePath("diff.QMF")),
              Outcome::Done);
    // Looks at the stored records directly, because the child ranges of leaves are a matter of the
    // file format that the listed rows do not show.
    const results_testing::RawFile saved =
        results_testing::Decode(results_testing::ReadBytes(dir_.filePath("diff.QMF")));
    // Breadth-first in name order: root; A, B, C; D, E, N; F.
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
    for (const auto& rec : saved.Records) ranges.emplace_back(rec.FirstChild, rec.LastChild);
    // The first child lies above the last, so the range is empty. The start directory's {1, 3}
    // covers A, B and C, A's {4, 6} covers D, E and N, and E's {7, 7} is F alone.
    const std::pair<std::int32_t, std::int32_t> leaf{2147418112, 0};
    EXPECT_EQ(ranges, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                          {1, 3}, {4, 6}, leaf, leaf, leaf, {7, 7}, leaf, leaf}));
    tally::DirectoryResult opened;
    ASSERT_EQ(results_file::ReadResultsFile(testing_support::TestServices().With(messages_), opened,
                                            dir_.filePath("diff.QMF")),
              Outcome::Done);
    // The last index is 7 for eight records: the file holds the whole merged tree, even D, whose
    // change is zero.
    EXPECT_EQ(opened.LastIndex(), 7);
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(Comparison, AsksForBothFilesAndAboutDifferentStartPaths) {
    const QString first = Save(kTree, "1.QMF", "/old/");
    const QString second = Save({{1, "", 2, 8192}}, "2.QMF", "/new/");
    QStringList titles;
    QStringList answers;
    // Hands out the prepared answers in turn and acts as a cancelled dialog once they run out.
    // Titles are gathered over all runs of the test, so they are checked after the first one only.
    hooks_.AskResultsFile = [&](const QString& title) -> std::optional<QString> {
        titles << title;
        if (answers.isEmpty()) return std::nullopt;
        return answers.takeFirst();
    };
    const QString question =
        QStringLiteral("1st file is for /old/ but 2nd is for /new/. Continue Anyway?");

    answers = {first, second};
    messages_.Script({MsgAnswer::Yes});
    // The default request does not come from the command line, so the file names are asked for and
    // the differing start paths lead to a question.
    ASSERT_EQ(results_file::RunComparison(r_, {}, hooks_, services_.Get()), Outcome::Done);
    EXPECT_EQ(titles, (QStringList{"Open 1st Directory Record", "Open 2nd Directory Record"}));
    EXPECT_EQ(messages_.Texts(), std::vector<QString>{question});
    EXPECT_EQ(messages_.Calls[0].Kind, MsgKind::Confirmation);
    EXPECT_EQ(messages_.Calls[0].Buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(r_.Header().ResultPath, "/new/");
    EXPECT_EQ(desktop_.Cursor(), platform::CursorKind::Default);
    // The hourglass was up while the comparison ran.
    EXPECT_NE(std::find(desktop_.Cursors.begin(), desktop_.Cursors.end(),
                        platform::CursorKind::Hourglass),
              desktop_.Cursors.end());
    // Everything below the start directory is gone. A's totals are 1 + 5 + 1 = 7 files and 4096 +
    // 20480 + 512 = 25088 bytes. D went too, but it held nothing, so its change is zero and it is
    // not listed.
    EXPECT_EQ(results_testing::ListedRows(r_),
              (Rows{" 1 0/-14 0/-26388", "A 2 -1/-7 -4096/-25088", "E 3 -5/-6 -20480/-20992",
                    "F 4 -1/-1 -512/-512", "B 2 -7/-7 -1000/-1000", "C 2 0/0 -300/-300"}));

    answers = {first, second};  // No ends it
    messages_.Calls.clear();
    EXPECT_EQ(results_file::RunComparison(r_, {}, hooks_, services_.Get()), Outcome::Cancelled);
    EXPECT_EQ(messages_.Texts(), std::vector<QString>{question});
    // The run before this one left a comparison in r_, so a cancelled run has to take the compare
    // mode away again.
    EXPECT_FALSE(r_.Filter().CompareMode);
    EXPECT_EQ(desktop_.Cursor(), platform::CursorKind::Default);

    // The dialog for the first file is answered and the one for the second is not, so the run ends
    // halfway and must still leave no temporary file.
    answers = {first};  // the second dialog cancelled
    EXPECT_EQ(results_file::RunComparison(r_, {}, hooks_, services_.Get()), Outcome::Cancelled);
    EXPECT_TRUE(TempFiles().isEmpty());

    messages_.Calls.clear();  // the command line asks nothing
    EXPECT_TRUE(CompareFiles(first, second));
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(Comparison, StopsOnInvalidTextsBeforeReading) {
    bool asked = false;
    // The requests below name no files and do not come from the command line, so this hook would
    // be called if the texts were checked any later than the dialogs.
    hooks_.AskResultsFile = [&](const QString&) -> std::optional<QString> {
        asked = true;
        return std::nullopt;
    };
    struct Case {
        const char* Increase;
        const char* Decrease;
        const char* Cluster;
        const char* Text;
    };
    const Case cases[] = {
        {"10KK", "0", "0", "Invalid Filter Value - 10KK"},
        {"0", "K", "0", "Invalid Filter Value - K"},
        {"0", "0", "4x", "Invalid Cluster Value - 4x"},
    };
    for (const Case& c : cases) {
        CompareRequest request;
        request.IncreaseText = c.Increase;
        request.DecreaseText = c.Decrease;
        request.ClusterText = c.Cluster;
        messages_.Calls.clear();
        EXPECT_EQ(results_file::RunComparison(r_, request, hooks_, services_.Get()),
                  Outcome::Failed);
        EXPECT_EQ(messages_.Texts(), std::vector<QString>{c.Text});
        EXPECT_EQ(messages_.Calls[0].Kind, MsgKind::Warning);
    }
    EXPECT_FALSE(asked);
}

TEST_F(Comparison, RefusedFileEndsIt) {
    results_testing::WriteBytes(dir_.filePath("bad.QMF"), "QMF16003");
    // The second file holds only 8 bytes and is refused after the first one was good. The table
    // must end up empty, with a last index of -1, so that the first file's figures are not taken
    // for a comparison.
    EXPECT_FALSE(CompareFiles(Save(kTree, "1.QMF"), dir_.filePath("bad.QMF")));
    EXPECT_EQ(messages_.Calls.size(), 1u);
    EXPECT_EQ(r_.LastIndex(), -1);
    EXPECT_FALSE(r_.Filter().CompareMode);
    EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(Comparison, TemporaryFileThatCannotBeCreated) {
    results_testing::WriteBytes(dir_.filePath("plain"), "x");
    // Takes over from the fixture's own TMPDIR until the end of this test. No file can be created
    // below a plain file, whatever rights the user running the test has.
    TempFolder nowhere(dir_.filePath("plain"));  // a file used as a folder
    EXPECT_FALSE(CompareFiles(Save(kTree, "1.QMF"), Save(kTree, "2.QMF")));
    EXPECT_EQ(
        messages_.Texts(),
        std::vector<QString>{"An error occurred while attempting to create a temporary file."});
    EXPECT_EQ(messages_.Calls[0].Kind, MsgKind::Error);
    EXPECT_FALSE(r_.Filter().CompareMode);
}

using testing_support::MakeFile;

// One long run of cases on a real directory tree. Each step builds on the disk contents, the hooks
// and the request left by the one before, so the order of the steps matters.
TEST_F(Comparison, WithTheDiskAfterTheTreeChanged) {
    QTemporaryDir tree;
    const QString root = tree.path();
    MakeFile(root + "/f", 100);
    QDir(root).mkpath("keep");
    MakeFile(root + "/keep/k", 10);
    QDir(root).mkpath("gone/deeper");
    MakeFile(root + "/gone/g", 50);
    testing_support::RecordingProgress label;
    ASSERT_EQ(tally::RunTotalling(messages_, services_.Probe, r_, root.toStdString(), {},
                                  tally::SortKey::Name, label),
              Outcome::Done);
    const QString saved = dir_.filePath("walk.QMF");
    ASSERT_EQ(
        results_file::WriteResultsFile(testing_support::TestServices().With(messages_), r_, saved),
        Outcome::Done);

    MakeFile(root + "/f", 150);
    QDir(root + "/gone").removeRecursively();
    QDir(root).mkpath("new");
    MakeFile(root + "/new/n", 7);

    std::string pointedAt;
    QStringList tempsDuringWalk;
    // Receives the saved start path, with its closing slash, before the walk. The walking hook
    // below then uses what was stored here, as a program would walk the directory it was pointed
    // at.
    hooks_.PointAt = [&](const std::string& path) {
        pointedAt = path;
        return true;
    };
    // The walk fills the same r_ that the comparison was given, so the earlier result has to be
    // kept elsewhere meanwhile, in a temporary file. Only its owner may read or write that file;
    // where it has no name, the loop has nothing to check.
    hooks_.WalkPresentState = [&](tally::Counting counting, const tally::ExcludeRules* excludes) {
        tempsDuringWalk = TempFiles();
        for (const QString& name : tempsDuringWalk) {
            EXPECT_EQ(QFile::permissions(temp_.filePath(name)),
                      QFile::ReadOwner | QFile::WriteOwner);
        }
        return tally::RunTotalling(messages_, services_.Probe, r_, pointedAt, counting,
                                   tally::SortKey::Name, label, tally::DefaultScanThreads(),
                                   excludes);
    };
    CompareRequest request;
    request.Kind = CompareKind::FileWithDisk;
    request.FromCommandLine = true;
    request.File1 = saved;
    ASSERT_EQ(results_file::RunComparison(r_, request, hooks_, services_.Get()), Outcome::Done);
    EXPECT_EQ(pointedAt, root.toStdString() + "/");
    // Where the file system allows it the temporary file has no name at all; otherwise
    // only the first one exists while the walk runs.
    EXPECT_LE(tempsDuringWalk.size(), 1);
    for (const QString& name : tempsDuringWalk) EXPECT_TRUE(name.startsWith("TMPDSK01-"));
    EXPECT_TRUE(TempFiles().isEmpty());
    // f grew by 50 bytes, gone took away 1 file and 50 bytes, and new brought 1 file and 7 bytes:
    // the totals are 0 files and 50 - 50 + 7 = 7 bytes. keep did not change and is not listed.
    EXPECT_EQ(results_testing::ListedRows(r_),
              (Rows{" 1 0/0 50/7", "gone 2 -1/-1 -50/-50", "new 2 1/1 7/7"}));
    EXPECT_TRUE(messages_.Calls.empty());

    // The disk is walked as the earlier result was counted and with what it left out,
    // whatever the settings say, unless the command line chose otherwise.
    std::optional<tally::Counting> walkedWith;
    std::vector<std::string> walkedWithout;
    // A copy of the walking hook, taken before the hook is replaced. The new one calls this copy;
    // calling the member would call itself without end.
    const auto walk = hooks_.WalkPresentState;
    hooks_.WalkPresentState = [&](tally::Counting counting, const tally::ExcludeRules* excludes) {
        walkedWith = counting;
        // Tells a missing set of rules from an empty one. The comparison is expected to pass rules
        // without patterns, since the saved walk left nothing out.
        walkedWithout = excludes ? excludes->Patterns() : std::vector<std::string>{"(none)"};
        return walk(counting, excludes);
    };
    tally::ExcludeRules keep;
    keep.Add("keep");
    request.SpaceOnDisk = true;
    request.ClusterText = QStringLiteral("nonsense");  // not read counting space on disk
    request.Excludes = &keep;
    ASSERT_EQ(results_file::RunComparison(r_, request, hooks_, services_.Get()), Outcome::Done);
    ASSERT_TRUE(walkedWith);
    EXPECT_FALSE(walkedWith->SpaceOnDisk);
    EXPECT_TRUE(walkedWith->Cluster.IsZero());
    EXPECT_EQ(walkedWithout, std::vector<std::string>());
    EXPECT_TRUE(messages_.Calls.empty());

    // Chosen on the command line: another way of counting is refused, naming both ways.
    request.CountingGiven = true;
    walkedWith.reset();
    // The same request went through a moment ago. Only CountingGiven makes its counting binding,
    // and then it disagrees with the saved file.
    EXPECT_EQ(results_file::RunComparison(r_, request, hooks_, services_.Get()), Outcome::Failed);
    EXPECT_FALSE(walkedWith);  // refused before the walk
    ASSERT_EQ(messages_.Calls.size(), 1u);
    EXPECT_EQ(messages_.Calls[0].Kind, platform::MsgKind::Warning);
    EXPECT_EQ(messages_.Calls[0].Text,
              "1st file was counted as sizes in bytes, not rounded, but the disk as space on "
              "disk. Results counted in different ways cannot be compared.");
    EXPECT_FALSE(r_.Filter().CompareMode);
    EXPECT_TRUE(TempFiles().isEmpty());
    messages_.Calls.clear();
    request.CountingGiven = false;
    request.SpaceOnDisk = false;
    // With space on disk switched off the cluster text is read again, so the nonsense from above
    // would now stop the run.
    request.ClusterText = QStringLiteral("0");

    // Other excludes are compared, with a warning that names what each left out.
    request.ExcludesGiven = true;
    ASSERT_EQ(results_file::RunComparison(r_, request, hooks_, services_.Get()), Outcome::Done);
    EXPECT_EQ(walkedWithout, std::vector<std::string>{"keep"});
    EXPECT_EQ(messages_.Texts(),
              std::vector<QString>{"Only the disk left out \"keep\". What only one of them left "
                                   "out shows as changed."});
    // keep is still on the disk but was left out of the walk, so it shows as gone with -1 file and
    // -10 bytes. The totals become -1 - 1 + 1 = -1 file and 50 - 50 - 10 + 7 = -3 bytes.
    EXPECT_EQ(results_testing::ListedRows(r_), (Rows{" 1 0/-1 50/-3", "gone 2 -1/-1 -50/-50",
                                                     "keep 2 -1/-1 -10/-10", "new 2 1/1 7/7"}));
    messages_.Calls.clear();
    request.ExcludesGiven = false;
    request.Excludes = nullptr;

    // A cancelled walk ends the comparison without a word.
    hooks_.WalkPresentState = [](tally::Counting, const tally::ExcludeRules*) {
        return Outcome::Cancelled;
    };
    EXPECT_EQ(results_file::RunComparison(r_, request, hooks_, services_.Get()),
              Outcome::Cancelled);
    EXPECT_TRUE(messages_.Calls.empty());
    EXPECT_TRUE(TempFiles().isEmpty());

    // A directory that now holds nothing: everything it held decreased.
    hooks_.WalkPresentState = [&](tally::Counting counting, const tally::ExcludeRules* excludes) {
        return tally::RunTotalling(messages_, services_.Probe, r_, pointedAt, counting,
                                   tally::SortKey::Name, label, tally::DefaultScanThreads(),
                                   excludes);
    };
    // QFile::remove does not delete directories, so an entry that it refuses is removed as a
    // directory tree.
    for (const QString& name : QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        ASSERT_TRUE(QFile::remove(root + "/" + name) ||
                    QDir(root + "/" + name).removeRecursively());
    }
    ASSERT_EQ(results_file::RunComparison(r_, request, hooks_, services_.Get()), Outcome::Done);
    // The saved walk held f with 100 bytes, gone with 50 and keep with 10, hence -3 files and -160
    // bytes in all. new was never in the saved file, so its removal does not show.
    EXPECT_EQ(results_testing::ListedRows(r_),
              (Rows{" 1 -1/-3 -100/-160", "gone 2 -1/-1 -50/-50", "keep 2 -1/-1 -10/-10"}));
    EXPECT_TRUE(messages_.Calls.empty());

    // One that cannot be read at all is no state to compare with: an error that says so.
    ASSERT_TRUE(QFile::setPermissions(root, {}));
    {
        // A privileged user could read the directory in spite of its permissions, and the walk
        // would then succeed. The block keeps this in force for the one comparison only.
        const testing_support::WithoutPermissionOverride asUser;
        EXPECT_EQ(results_file::RunComparison(r_, request, hooks_, services_.Get()),
                  Outcome::Failed);
    }
    // The owner's rights come back here so that the temporary directory can be removed at the end
    // of the test.
    ASSERT_TRUE(
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(messages_.Texts(),
              std::vector<QString>{"Cannot read the directory " + root + "/. Permission denied."});
    messages_.Calls.clear();
    EXPECT_TRUE(TempFiles().isEmpty());

    // A start path that is no directory any more is not replaced by another one.
    bool walked = false;
    hooks_.PointAt = [](const std::string&) { return false; };
    // Returns Done so that a walk started by mistake would not be hidden by a failure of its own;
    // the flag shows whether it ran.
    hooks_.WalkPresentState = [&](tally::Counting, const tally::ExcludeRules*) {
        walked = true;
        return Outcome::Done;
    };
    EXPECT_EQ(results_file::RunComparison(r_, request, hooks_, services_.Get()), Outcome::Failed);
    EXPECT_FALSE(walked);
    EXPECT_EQ(messages_.Texts(), std::vector<QString>{QString::fromStdString(
                                     "Cannot find the directory " + root.toStdString() + "/.")});
    EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(Comparison, SavedStartPathsOfNoDirectoryHereAreNotLookedForElsewhere) {
    // Neither path begins with a slash, so looking for it would start from the current directory
    // and could find some unrelated one.
    for (const std::string path : {"data/", "C:\\DOS\\"}) {
        SCOPED_TRACE(path);
        const QString saved = Save(kTree, "foreign.QMF", path);
        bool pointed = false;
        // The assignment also gives the return value, so the hook would accept the path. The
        // expected failure can therefore come only from a check made before it.
        hooks_.PointAt = [&](const std::string&) { return pointed = true; };
        CompareRequest request;
        request.Kind = CompareKind::FileWithDisk;
        request.FromCommandLine = true;
        request.File1 = saved;
        messages_.Calls.clear();
        EXPECT_EQ(results_file::RunComparison(r_, request, hooks_, services_.Get()),
                  Outcome::Failed);
        EXPECT_FALSE(pointed);
        EXPECT_EQ(messages_.Texts(), std::vector<QString>{QString::fromStdString(
                                         "Cannot find the directory " + path + ".")});
        EXPECT_EQ(messages_.Calls[0].Kind, MsgKind::Error);

        // Such files stay readable, and two of them compare.
        messages_.Calls.clear();
        // Comparing two files needs no directory on this machine, so the path is carried over into
        // the header exactly as it was saved.
        EXPECT_TRUE(CompareFiles(saved, saved));
        EXPECT_EQ(r_.Header().ResultPath, path);
        EXPECT_TRUE(messages_.Calls.empty());
    }
}

}  // namespace
