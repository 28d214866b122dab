#include "tally/tree_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "../testing/bind_mount.h"
#include "../testing/export_tools.h"
#include "../testing/fixture_files.h"
#include "../testing/hung_mount.h"
#include "../testing/permission_override.h"
#include "../testing/recording_progress.h"
#include "../testing/scripted_messages.h"
#include "platform/clock.h"
#include "tally/row_walk.h"
#include "tally/scan_ahead.h"

using tally::DirectoryResult;
using tally::SizeValue;
using tally::TDirRecord;
using Strings = std::vector<std::string>;

namespace {

using testing_support::MakeDir;
using testing_support::MakeFile;
using testing_support::WriteFile;

// The cluster keeps its default and the flag turns on counting by occupied blocks, so a sparse
// file counts for what it takes on disk and not for its length.
constexpr tally::Counting kSpaceOnDisk{{}, true};

class TreeWalkTest : public ::testing::Test {
protected:
    // A QTemporaryDir that could not be created has an empty path, and Path("a") would then be
    // "/a". The fatal assertion keeps the test body from running in that case.
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }

    std::string Path(const std::string& rel = {}) const {
        return tmp_.path().toStdString() + (rel.empty() ? "" : "/" + rel);
    }
    // Walks the fixture with a cluster size and a "Sort by" item (-1: no sort).
    void Walk(long double cluster, int sortItem = 0, const std::string& start = {},
              int scanThreads = tally::DefaultScanThreads()) {
        Walk(tally::Counting{SizeValue::Narrow(cluster)}, sortItem, start, scanThreads);
    }
    void Walk(tally::Counting counting, int sortItem = 0, const std::string& start = {},
              int scanThreads = tally::DefaultScanThreads()) {
        label_.Cancel = false;
        outcome_ =
            tally::RunTotalling(messages_, probe_, r_, start.empty() ? Path() : start, counting,
                                tally::SortKeyOfItem(sortItem), label_, scanThreads);
    }
    // The walk alone, without a sort, with scan threads that hold at most mostInHand
    // directories ahead of the table.
    void ScanTreeWith(int scanThreads, long mostInHand) {
        r_.FreeDirRecords();
        outcome_ =
            tally::ScanTree(messages_, probe_, r_, Path(), tally::Counting{SizeValue::Narrow(4096)},
                            label_, scanThreads, nullptr, mostInHand);
        ASSERT_EQ(outcome_, tally::Outcome::Done);
    }
    // The record of a directory by its displayed path below the start ("" is the root).
    const TDirRecord& At(const std::string& rel) { return r_.Record(IndexOf(rel)); }
    std::int32_t IndexOf(const std::string& rel) const {
        const Strings paths = RelPaths();
        const auto it = std::find(paths.begin(), paths.end(), rel);
        if (it == paths.end()) ADD_FAILURE() << "no record for " << rel;
        return it == paths.end() ? 0 : static_cast<std::int32_t>(it - paths.begin());
    }
    // The path of every record, from the child ranges (Parent is stale after a sort).
    Strings RelPaths() const {
        Strings paths(static_cast<std::size_t>(r_.LastIndex() + 1));
        for (std::int32_t i = 0; i <= r_.LastIndex(); ++i) {
            const TDirRecord& rec = r_.Record(i);
            for (std::int32_t j = rec.FirstChild; j <= rec.LastChild; ++j) {
                paths[j] = (i == 0 ? "" : paths[i] + "/") + std::string(r_.Record(j).Name.View());
            }
        }
        return paths;
    }
    std::set<std::string> AllPaths() const {
        const Strings paths = RelPaths();
        return {paths.begin(), paths.end()};
    }

    QTemporaryDir tmp_;
    DirectoryResult r_;
    tally::Outcome outcome_ = tally::Outcome::Done;
    testing_support::RecordingProgress label_;
    testing_support::ScriptedMessages messages_;
    platform::ProbeSession probe_;
};

}  // namespace

// Sizes are rounded up per file, and a subdirectory adds one cluster to the directory that holds
// it. An empty file adds to the count but not to the size.
TEST_F(TreeWalkTest, CountsAndSizesRoundedToTheCluster) {
    MakeFile(Path("one"), 1);
    MakeFile(Path("page"), 4096);
    MakeFile(Path("page-and-one"), 4097);
    MakeFile(Path("empty"), 0);
    MakeDir(Path("sub1"));
    MakeFile(Path("sub1/x"), 10);
    MakeDir(Path("sub2"));
    const struct {
        // With clusters of 4096 the root's files give 4096, 4096, 8192 and 0, and its two
        // subdirectories 8192, so 24576. The 10 bytes in sub1 add one more cluster, which makes
        // 28672. With clusters of 1000, a file of 4096 bytes needs five of them, so the size need
        // not be a power of two.
        long double cluster, rootOwn, sub1Own, rootTotal;
    } cases[] = {
        {4096, 4096 + 4096 + 8192 + 0 + 2 * 4096, 4096, 28672},
        {0, 1 + 4096 + 4097 + 0, 10, 8204},  // exact sizes, subdirectories add nothing
        {1000, 1000 + 5000 + 5000 + 0 + 2 * 1000, 1000, 14000},
    };
    for (const auto& c : cases) {
        Walk(c.cluster);
        ASSERT_EQ(outcome_, tally::Outcome::Done);
        ASSERT_EQ(r_.LastIndex(), 2);  // "." and ".." give no record
        EXPECT_EQ(AllPaths(), (std::set<std::string>{"", "sub1", "sub2"}));
        const TDirRecord& root = r_.Record(0);
        // Directories are not files: the root holds four files, and the fifth in the total is
        // sub1/x.
        EXPECT_EQ(root.OwnFiles, 4);
        EXPECT_EQ(root.OwnSize.Widen(), c.rootOwn) << double(c.cluster);
        EXPECT_EQ(root.TotalFiles, 5);
        EXPECT_EQ(root.TotalSize.Widen(), c.rootTotal) << double(c.cluster);
        EXPECT_EQ(At("sub1").OwnSize.Widen(), c.sub1Own);
        EXPECT_EQ(At("sub2").OwnFiles, 0);
        EXPECT_TRUE(At("sub2").OwnSize.IsZero());
        // Directories without subdirectories: an empty range right after the table's end.
        EXPECT_EQ(At("sub1").FirstChild, 3);
        EXPECT_EQ(At("sub1").LastChild, 2);
    }
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(TreeWalkTest, BreadthFirstWithContiguousChildRanges) {
    for (const char* d : {"A", "A/C", "A/C/E", "A/D", "B", "B/F"}) MakeDir(Path(d));
    Walk(0, -1);  // unsorted: the order of the directory search
    ASSERT_EQ(r_.LastIndex(), 6);
    EXPECT_EQ(AllPaths(), (std::set<std::string>{"", "A", "B", "A/C", "A/D", "B/F", "A/C/E"}));
    EXPECT_EQ(r_.Header().MaxLevel, 4);
    EXPECT_EQ(r_.Record(0).Parent, -1);
    EXPECT_EQ(r_.Record(0).Level, 1);
    // Record 0 is the root, so the first child in the table must be record 1. Each range has to
    // begin where the one before it ended.
    std::int32_t nextChild = 1;
    for (std::int32_t i = 0; i <= r_.LastIndex(); ++i) {
        const TDirRecord& rec = r_.Record(i);
        if (i > 0) {
            const TDirRecord& parent = r_.Record(rec.Parent);
            // A parent stands before its children. Code that goes through the table once, forwards
            // or backwards, can rely on this.
            EXPECT_LT(rec.Parent, i);
            EXPECT_EQ(rec.Level, parent.Level + 1);
            // Levels do not fall from one record to the next, which is what makes the order
            // breadth-first.
            EXPECT_LE(r_.Record(i - 1).Level, rec.Level);
            EXPECT_TRUE(parent.FirstChild <= i && i <= parent.LastChild) << i;
        }
        EXPECT_EQ(rec.FirstChild, nextChild) << i;  // ranges follow each other in order
        // The root's range is 1-2 here, so record 1 must have its first child at 3. A directory
        // without subdirectories leaves nextChild unchanged: the range 7-6 gives 6 + 1 = 7 again.
        nextChild = rec.LastChild + 1;
    }
    // The table stays breadth-first after the sort, while the listed rows go depth-first: C and
    // its child E come before D, and B follows once A's whole branch is done.
    Walk(0, 0);
    Strings rows;
    tally::ForEachListedRow(r_, [&](const TDirRecord& rec) { rows.emplace_back(rec.Name.View()); });
    EXPECT_EQ(rows, (Strings{"", "A", "C", "E", "D", "B", "F"}));
}

TEST_F(TreeWalkTest, StartWithoutSubdirectoriesAndTheLabelTexts) {
    MakeFile(Path("f"), 3);
    const double before = platform::NowDateTime();
    Walk(0, 0, Path());
    ASSERT_EQ(r_.LastIndex(), 0);
    EXPECT_EQ(r_.Record(0).FirstChild, 1);
    EXPECT_EQ(r_.Record(0).LastChild, 0);
    EXPECT_EQ(r_.Header().ResultPath, Path() + "/");
    // With no level below the start, the start's own path is the widest name in the listing.
    EXPECT_EQ(r_.Header().NameWidth, static_cast<int>(r_.Header().ResultPath.size()));
    EXPECT_EQ(r_.Header().MaxLevel, 1);
    EXPECT_GE(r_.Header().ResultTime, before);
    EXPECT_GT(r_.Header().FreeSpace.Widen(), 0);
    EXPECT_EQ(r_.Header().GraphMax.Widen(), 3);
    // The captions follow the steps of the run: one for the directory read, one for the roll-up,
    // one for the sort, and an empty one at the end that clears the label.
    EXPECT_EQ(label_.Captions,
              (Strings{"Totalling " + Path() + "/", "Totalling Subdirectories", "Sorting", ""}));
    Walk(0, 0, Path() + "/");  // a trailing "/" is kept as it is
    EXPECT_EQ(r_.Header().ResultPath, Path() + "/");
}

// A directory that cannot be read inside the tree counts as empty, but the start itself must be
// readable. Otherwise the run fails, leaves an empty table and shows one message with the path and
// the system's reason.
TEST_F(TreeWalkTest, AStartThatCannotBeReadIsAnErrorThatNamesIt) {
    MakeDir(Path("locked"));
    MakeFile(Path("locked/f"), 100);
    MakeFile(Path("file"), 1);
    const struct {
        const char* Start;
        const char* Reason;
    } cases[] = {
        {"missing", "No such file or directory"},
        {"locked", "Permission denied"},
        {"file", "Not a directory"},
    };
    // Mode 0 has to come after the file inside was made, since nothing can be created in the
    // directory afterwards.
    const testing_support::ScopedMode unreadable(Path("locked"), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Start);
        messages_.Calls.clear();
        {
            // A privileged process ignores the mode bits, so the override is given up around the
            // walk and comes back at the end of this block.
            const testing_support::WithoutPermissionOverride asUser;
            Walk(4096, 0, Path(c.Start));
        }
        EXPECT_EQ(outcome_, tally::Outcome::Failed);
        EXPECT_TRUE(r_.Empty());
        ASSERT_EQ(messages_.Calls.size(), 1u);
        EXPECT_EQ(messages_.Calls[0].Kind, platform::MsgKind::Error);
        EXPECT_EQ(messages_.Calls[0].Text.toStdString(),
                  "Cannot read the directory " + Path(c.Start) + ". " + c.Reason + ".");
    }
}

TEST_F(TreeWalkTest, NamesAreWalkedAndKeptByTheirOnDiskBytes) {
    const std::string longest(255, 'L');
    for (const std::string& d : Strings{"WINDOWS", "WINDOWS/SYSTEM.OLD", "a-directory-name-over-12",
                                        "a-directory-name-over-12/inner", longest, "\xff\xfe X"}) {
        MakeDir(Path(d));
    }
    MakeFile(Path("WINDOWS/SYSTEM.OLD/f"), 5);
    MakeFile(Path("a-directory-name-over-12/inner/g"), 7);
    MakeFile(Path(longest + "/h"), 3);
    MakeFile(Path("\xff\xfe X/i"), 2);
    Walk(0);
    EXPECT_EQ(AllPaths(), (std::set<std::string>{
                              "", "WINDOWS", "WINDOWS/SYSTEM.OLD", "a-directory-name-over-12",
                              "a-directory-name-over-12/inner", longest, "\xff\xfe X"}));
    EXPECT_EQ(At("WINDOWS/SYSTEM.OLD").OwnSize.Widen(), 5);
    EXPECT_EQ(At("a-directory-name-over-12/inner").OwnSize.Widen(), 7);
    EXPECT_EQ(At(longest).OwnSize.Widen(), 3);
    EXPECT_EQ(At("\xff\xfe X").OwnSize.Widen(), 2);
    EXPECT_EQ(r_.Record(0).TotalFiles, 4);
    EXPECT_EQ(r_.Record(0).TotalSize.Widen(), 17);
    EXPECT_EQ(r_.Header().NameWidth, 255 + 2);
    // QTemporaryDir cannot remove a name that is not UTF-8.
    ::unlink(Path("\xff\xfe X/i").c_str());
    ::rmdir(Path("\xff\xfe X").c_str());
}

// In these cases names of up to eight bytes change if they have no lower-case letter or space.
// Longer ones change when they have a single dot with one to three characters after it:
// "ABCDEFGHIJ.T" does, "ABCDEFGHI." and "ABCDE.F.G" do not.
TEST(DisplayName, CapitalisedShortNamesGetACapitalInitialOnly) {
    // Only the first byte keeps its case, even if it is no letter, so ".HIDDEN" loses its capitals
    // altogether. Bytes outside ASCII pass through unchanged. The last literals are split because
    // "B" and "C" are hexadecimal digits and would otherwise become part of the escape before
    // them.
    const std::pair<std::string, std::string> cases[] = {
        {"WINDOWS", "Windows"},
        {"SYSTEM.OLD", "System.old"},
        {"MyDir", "MyDir"},
        {"NAME.LONGEXT", "NAME.LONGEXT"},
        {"A NAME", "A NAME"},
        {"README", "Readme"},
        {"ABCDEFGH", "Abcdefgh"},
        {"ABCDEFGHI", "ABCDEFGHI"},
        {"ABCDEFGH.TXT", "Abcdefgh.txt"},
        {"ABCDEFGHIJ.T", "Abcdefghij.t"},
        {"ABCDEFGHI.", "ABCDEFGHI."},
        {"ABCDE.F.G", "ABCDE.F.G"},
        {"ABCDEFGHIJKLM", "ABCDEFGHIJKLM"},
        {"A.B.C", "A.b.c"},
        {".HIDDEN", ".hidden"},
        {"_SYS", "_sys"},
        {"123", "123"},
        {"", ""},
        {"x", "x"},
        {"\xC3\x84"
         "BC",
         "\xC3\x84"
         "bc"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(tally::DisplayName(name), shown) << name;
}

TEST_F(TreeWalkTest, SymbolicLinksAreFilesOfTheirOwnSize) {
    MakeDir(Path("target"));
    MakeFile(Path("target/t"), 9);
    ASSERT_EQ(::symlink("target", Path("linkdir").c_str()), 0);
    ASSERT_EQ(::symlink("does/not/exist", Path("broken").c_str()), 0);
    Walk(0);
    EXPECT_EQ(AllPaths(), (std::set<std::string>{"", "target"}));
    EXPECT_EQ(r_.Record(0).OwnFiles, 2);
    // A link's size is the length of the text it holds: "target" has 6 characters and
    // "does/not/exist" has 14.
    EXPECT_EQ(r_.Record(0).OwnSize.Widen(), 6 + 14);
    EXPECT_EQ(r_.Record(0).TotalFiles, 3);
    Walk(4096);
    // Two links and the subdirectory "target" take one cluster each. The link to the directory is
    // not entered, otherwise t would be counted twice.
    EXPECT_EQ(r_.Record(0).OwnSize.Widen(), 3 * 4096);
}

TEST_F(TreeWalkTest, AnUnreadableDirectoryCountsAsEmpty) {
    MakeDir(Path("locked"));
    MakeDir(Path("locked/inside"));
    MakeFile(Path("locked/f"), 100);
    MakeDir(Path("open"));
    MakeFile(Path("open/g"), 1);
    {
        const testing_support::ScopedMode unreadable(Path("locked"), 0);
        const testing_support::WithoutPermissionOverride asUser;
        // Some processes can read the directory even now, and then there is nothing to test. The
        // probe asks the system directly instead of judging by the user.
        DIR* probe = ::opendir(Path("locked").c_str());
        if (probe) {
            ::closedir(probe);
            GTEST_SKIP() << "this process reads directories whatever their permissions";
        }
        Walk(4096);
    }
    EXPECT_EQ(outcome_, tally::Outcome::Done);
    EXPECT_EQ(AllPaths(), (std::set<std::string>{"", "locked", "open"}));
    EXPECT_EQ(At("locked").OwnFiles, 0);
    EXPECT_TRUE(At("locked").OwnSize.IsZero());
    // The mark tells a directory that could not be read from one that is really empty, since their
    // counts and sizes are alike. It stays on the record itself and is not passed up to the root.
    EXPECT_EQ(At("locked").Marks, tally::kMarkReadError);
    EXPECT_EQ(At("open").Marks, 0);
    EXPECT_EQ(r_.Record(0).Marks, 0);
    EXPECT_LT(At("locked").LastChild, At("locked").FirstChild);
    EXPECT_EQ(At("open").OwnSize.Widen(), 4096);
    // The root has a cluster for "locked" and one for "open", and open/g adds the third. The 100
    // bytes in locked/f are unknown to the walk.
    EXPECT_EQ(r_.Record(0).TotalSize.Widen(), 3 * 4096);
    {
        const testing_support::ScopedMode unreadable(Path("locked"), 0);
        const testing_support::WithoutPermissionOverride asUser;
        Walk(kSpaceOnDisk);
    }
    // Counting space on disk, as du counts it: its own blocks, nothing inside.
    struct stat locked {};
    ASSERT_EQ(::stat(Path("locked").c_str(), &locked), 0);
    // Without blocks the next check would compare 0 with 0 and prove nothing.
    ASSERT_GT(locked.st_blocks, 0);
    // st_blocks counts units of 512 bytes, whatever the block size of the file system.
    EXPECT_EQ(At("locked").OwnSize.Widen(), locked.st_blocks * 512);
    EXPECT_EQ(At("locked").OwnFiles, 0);
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(TreeWalkTest, NamesStayAsOnDiskAndTheWalkSaysHowItCounted) {
    // On a file system with case, GL and Gl are two directories, and README.TXT is no
    // Readme.txt.
    for (const char* d : {"README.TXT", "Mixed", "A1", "GL", "Gl"}) MakeDir(Path(d));
    Walk(4096);
    EXPECT_EQ(AllPaths(), (std::set<std::string>{"", "README.TXT", "Mixed", "A1", "GL", "Gl"}));
    const tally::ResultMaking& making = r_.Header().Making;
    EXPECT_TRUE(making.ExactNames);
    ASSERT_TRUE(making.Counted);
    EXPECT_EQ(making.Counted->Cluster.Widen(), 4096);
    EXPECT_FALSE(making.Counted->SpaceOnDisk);
    EXPECT_EQ(making.Excludes, std::vector<std::string>());
}

TEST_F(TreeWalkTest, ExcludedDirectoriesAreNotEnteredAndExcludedFilesNotCounted) {
    for (const char* d : {".snapshot", ".snapshot/daily", "home", "home/me", "home/me/cache",
                          "home/me/cache/x", "home/you", "home/you/cache"})
        MakeDir(Path(d));
    MakeFile(Path(".snapshot/daily/big"), 90000);
    MakeFile(Path("home/me/cache/x/f"), 5000);
    MakeFile(Path("home/you/cache/f"), 10);
    MakeFile(Path("home/me/run.log"), 70000);
    MakeFile(Path("home/me/keep"), 1);
    tally::ExcludeRules excludes;
    for (const char* pattern : {".snapshot", "*.log", "home/me/cache"}) excludes.Add(pattern);
    for (const int threads : {0, tally::DefaultScanThreads()}) {
        SCOPED_TRACE(threads);
        ASSERT_EQ(tally::RunTotalling(messages_, probe_, r_, Path(), {SizeValue::Narrow(4096)},
                                      tally::SortKey::Name, label_, threads, &excludes),
                  tally::Outcome::Done);
        EXPECT_EQ(AllPaths(),
                  (std::set<std::string>{"", ".snapshot", "home", "home/me", "home/me/cache",
                                         "home/you", "home/you/cache"}));
        // Counted as a directory that is not entered, as a mount point is.
        EXPECT_EQ(At(".snapshot").OwnFiles, 0);
        EXPECT_TRUE(At("home/me/cache").OwnSize.IsZero());
        EXPECT_EQ(At("home/me").OwnFiles, 1);
        EXPECT_EQ(At("home/me").OwnSize.Widen(), 2 * 4096);
        EXPECT_EQ(At("home/you/cache").OwnSize.Widen(), 4096);
        EXPECT_EQ(r_.Record(0).TotalSize.Widen(), 8 * 4096);
    }
    EXPECT_TRUE(messages_.Calls.empty());
}

// A length above 32 bits must survive both the reading and the conversion to the stored size. One
// byte over 5 GiB is kept exactly with no cluster, and is rounded up to 5 GiB + 4096 with one.
TEST_F(TreeWalkTest, ASparseFileOver4GiBCountsInFull) {
    const off_t big = (off_t{5} << 30) + 1;
    MakeFile(Path("sparse"), big);
    Walk(0);
    EXPECT_EQ(r_.Record(0).OwnSize.Widen(), static_cast<long double>(big));
    Walk(4096);
    EXPECT_EQ(r_.Record(0).OwnSize.Widen(), static_cast<long double>((off_t{5} << 30) + 4096));
}

// Walks beside du, which runs as a child process. Once QProcess has started du,
// ThreadSanitizer loses track of the scan threads' locks and reports races in the
// scan-ahead pools in every threaded walk the process makes after it, so scripts/test runs
// these tests apart from TreeWalkTest.*, each test's threaded walk before its first du.
class WalkBesideDu : public TreeWalkTest {};

// The test tree of a file with three more links, within and across directories, a sparse
// 10 GiB file, symbolic links and empty directories, beside du.
TEST_F(WalkBesideDu, SpaceOnDiskGivesTheTotalsOfDuWithEachFileOnce) {
    for (const char* d : {"a", "a/b", "a/empty", "c", "empty", "twins"}) MakeDir(Path(d));
    constexpr std::int64_t kWritten = 1 << 20;
    // This file needs real blocks, since space on disk is what gets compared. The sparse file
    // further down has the opposite role: 10 GiB of length that must not show in the totals.
    WriteFile(Path("a/big"), kWritten);
    for (const char* link : {"a/big-link", "c/big-link", "a/b/big-link"}) {
        ASSERT_EQ(::link(Path("a/big").c_str(), Path(link).c_str()), 0);
    }
    WriteFile(Path("twins/one"), 10000);  // linked within its directory only
    ASSERT_EQ(::link(Path("twins/one").c_str(), Path("twins/two").c_str()), 0);
    WriteFile(Path("c/small"), 6);
    MakeFile(Path("sparse"), std::int64_t{10} << 30);
    ASSERT_EQ(::symlink("a/big", Path("to-big").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", Path("c/broken").c_str()), 0);
    ASSERT_EQ(::symlink("a", Path("to-a").c_str()), 0);

    // The threaded walk has to come first, because du is started within the first round.
    for (const int threads : {4, 0}) {
        Walk(kSpaceOnDisk, -1, {}, threads);
        ASSERT_EQ(outcome_, tally::Outcome::Done);
        const auto du = testing_support::DiskUsage(Path(), false);
        EXPECT_EQ(r_.Record(0).TotalSize.Widen(), du.at("")) << threads << " threads";
        // Each directory's own size is du's of it alone, where no link crosses directories.
        const auto separate = testing_support::DiskUsage(Path(), true);
        // "a" and "c" are left out: which of them carries the blocks of the shared file depends on
        // the order of reading, and du may choose differently.
        for (const char* d : {"", "a/empty", "empty", "twins"})
            EXPECT_EQ(At(d).OwnSize.Widen(), separate.at(d)) << d;
        // Every link is a file; the file's blocks count in the first directory of the
        // table that holds a link, and there alone.
        EXPECT_EQ(r_.Record(0).TotalFiles, 11);
        EXPECT_EQ(At("twins").OwnFiles, 2);
        // The walk is unsorted, so "a" and "c" stand in the order the system lists them. "a/b" is
        // one level deeper and comes after both, so it cannot be the one that gets the blocks.
        const bool aFirst = IndexOf("a") < IndexOf("c");
        EXPECT_GE(At(aFirst ? "a" : "c").OwnSize.Widen(), kWritten);
        EXPECT_LT(At(aFirst ? "c" : "a").OwnSize.Widen(), kWritten);
        EXPECT_LT(At("a/b").OwnSize.Widen(), kWritten);
    }
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(TreeWalkTest, CancelStopsTheWalkBeforeRollUpAndSort) {
    for (int i = 0; i < 6; ++i) {
        const std::string d = std::to_string(i) + "d";
        MakeDir(Path(d));
        MakeDir(Path(d + "/sub"));
        MakeFile(Path(d + "/f"), 10);
    }
    int directories = 0;
    label_.OnCaption = [&](std::string_view text) {
        // The "/" matters: "Totalling Subdirectories" begins with the same word but announces the
        // roll-up, not a directory. The third caption belongs to record 2, after the root and its
        // first child.
        if (text.starts_with("Totalling /") && ++directories == 3) label_.Cancel = true;
    };
    Walk(0);
    EXPECT_EQ(outcome_, tally::Outcome::Cancelled);
    EXPECT_EQ(directories, 3);
    ASSERT_FALSE(label_.Captions.empty());
    EXPECT_EQ(label_.Captions.back(), "");
    for (const auto& caption : label_.Captions) {
        EXPECT_NE(caption, "Totalling Subdirectories");
        EXPECT_NE(caption, "Sorting");
    }
    EXPECT_EQ(r_.Record(2).OwnFiles, 0);  // stopped before its first entry
    EXPECT_EQ(r_.Record(0).Listed, 0);    // no roll-up
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(TreeWalkTest, TotalsBeyondASizeValueStopTheWalkWithAnError) {
    MakeDir(Path("a"));
    MakeDir(Path("b"));
    for (const int threads : {0, 4}) {
        messages_.Calls.clear();
        // A single 1E38 can still be stored, but the root's two subdirectories add up to 2E38,
        // which cannot. The walk has to report this itself, with and without scan threads, and
        // must clear the label all the same.
        Walk(1e38L, 0, {}, threads);  // two subdirectory entries of 1E38 each
        EXPECT_EQ(outcome_, tally::Outcome::Failed);
        ASSERT_EQ(messages_.Calls.size(), 1u);
        EXPECT_EQ(messages_.Calls[0].Kind, platform::MsgKind::Error);
        EXPECT_EQ(messages_.Calls[0].Text, "Floating point overflow. The walk has been stopped.");
        EXPECT_EQ(label_.Captions.back(), "");
    }
}

TEST_F(TreeWalkTest, ATreeDeeperThan256Levels) {
    std::string rel;
    // The start is level 1, so this loop makes 300 directories on levels 2 to 301, with one file
    // in each. The root has no file of its own, which is why records 0 and 1 have the same total.
    for (int level = 2; level <= 301; ++level) {
        rel += rel.empty() ? "d" : "/d";
        MakeDir(Path(rel));
        MakeFile(Path(rel + "/f"), 1);
    }
    Walk(0);
    ASSERT_EQ(r_.LastIndex(), 300);
    EXPECT_EQ(r_.Header().MaxLevel, 301);
    EXPECT_EQ(r_.Record(300).Level, 301);
    EXPECT_EQ(r_.Record(0).TotalFiles, 300);
    EXPECT_EQ(r_.Record(0).TotalSize.Widen(), 300);
    EXPECT_EQ(r_.Record(1).TotalSize.Widen(), 300);
    std::vector<int> levels;
    tally::ForEachListedRow(r_, [&](const TDirRecord& rec) { levels.push_back(rec.Level); });
    ASSERT_EQ(levels.size(), 301u);
    for (int i = 0; i < 301; ++i) EXPECT_EQ(levels[i], i + 1);
}

TEST_F(TreeWalkTest, StaysOnTheStartFileSystem) {
    // /dev usually holds mount points of other file systems (pts, shm, mqueue).
    struct stat devStat {};
    ASSERT_EQ(::stat("/dev", &devStat), 0);
    std::set<std::string> mounted;
    if (DIR* dev = ::opendir("/dev")) {
        while (const dirent* e = ::readdir(dev)) {
            struct stat st {};
            const std::string name = e->d_name;
            if (name == "." || name == ".." || ::lstat(("/dev/" + name).c_str(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode) && st.st_dev != devStat.st_dev) mounted.insert(name);
        }
        ::closedir(dev);
    }
    if (mounted.empty()) GTEST_SKIP() << "no file system is mounted in /dev";
    Walk(0, 0, "/dev");
    for (const auto& name : mounted) {
        const TDirRecord& rec = At(name);
        EXPECT_EQ(rec.OwnFiles, 0) << name;
        EXPECT_LT(rec.LastChild, rec.FirstChild) << name;
    }
}

namespace {

// Everything a walk leaves in the table and the header but the time and the free space.
Strings TableLines(const DirectoryResult& r) {
    // Sizes are written as their stored bytes, so that a difference in the last bit shows too. A
    // decimal text could round it away.
    const auto bytes = [](SizeValue v) {
        std::string s;
        for (const std::uint8_t b : v.Bytes) s += std::to_string(b) + ".";
        return s;
    };
    // The header makes the first line, so the result has one line more than the table has records.
    Strings lines{r.Header().ResultPath + " " + std::to_string(r.Header().MaxLevel) + " " +
                  std::to_string(r.Header().NameWidth) + " " + bytes(r.Header().GraphMax) + " " +
                  bytes(r.Header().GraphMin)};
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        const TDirRecord& rec = r.Record(i);
        lines.push_back(std::to_string(i) + ": " + std::string(rec.Name.View()) + " " +
                        std::to_string(rec.Parent) + " " + std::to_string(rec.Level) + " " +
                        std::to_string(rec.FirstChild) + "-" + std::to_string(rec.LastChild) + " " +
                        std::to_string(rec.OwnFiles) + " " + std::to_string(rec.TotalFiles) + " " +
                        bytes(rec.OwnSize) + " " + bytes(rec.TotalSize) + " " +
                        std::to_string(rec.Listed));
    }
    return lines;
}

// Whether the thread task has begun to exit (the kernel's PF_EXITING among the flags in its
// stat): a thread joined is past that point, though it may still be listed while the
// kernel closes its descriptor table.
bool Exiting(const std::string& task) {
    std::ifstream stat("/proc/self/task/" + task + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) return true;
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string field;
    for (int k = 0; k < 7; ++k) fields >> field;  // state ppid pgrp session tty tpgid flags
    constexpr unsigned long kExiting = 0x4;
    return fields.fail() || (std::stoul(field) & kExiting) != 0;
}

// The walk's scan threads running in this process.
// The first processor of all alone, as `taskset -c N` leaves a process.
cpu_set_t FirstProcessorOf(const cpu_set_t& all) {
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    return one;
}

int RunningThreads() {
    int n = 0;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* e = ::readdir(tasks)) {
            if (e->d_name[0] == '.') continue;
            std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
            std::string name;
            n += std::getline(comm, name) && name == tally::kWorkerName && !Exiting(e->d_name);
        }
        ::closedir(tasks);
    }
    return n;
}

}  // namespace

TEST_F(TreeWalkTest, ScanThreadsGiveTheTableOfTheSingleThreadedWalk) {
    // Wide (more directories than are queued ahead at once), deep, a crowded directory, an
    // unreadable one, links, capitals and a name that is not UTF-8.
    for (int i = 0; i < 1500; ++i) {
        // 7919 and 1500 have no common factor, so the 1500 values are w0 to w1499 once each in
        // scattered order: after w0 comes w419. The order of creation thus differs from the order
        // of the names.
        const std::string d = "wide/w" + std::to_string(i * 7919 % 1500);
        if (i == 0) MakeDir(Path("wide"));
        MakeDir(Path(d));
        if (i % 3 == 0) MakeFile(Path(d + "/f"), i * 1000);
    }
    std::string deep = "deep";
    MakeDir(Path(deep));
    for (int level = 0; level < 300; ++level) {
        deep += level % 2 ? "/D" : "/d";
        MakeDir(Path(deep));
        MakeFile(Path(deep + "/x"), level);
    }
    // A directory far larger than a reading asks about alone, so its files are shared out in
    // blocks among the threads: between subdirectories, links and sparse files so large
    // that the order of adding them shows in the totals.
    MakeDir(Path("crowded"));
    WriteFile(Path("deep/d/shared"), 5000);
    for (int i = 0; i < 6000; ++i) {
        const std::string name = Path("crowded/c" + std::to_string(i));
        // Subdirectories, hard links and plain files alternate within one listing, so blocks of
        // files handed to different threads have to be put back together in the listed order.
        if (i % 61 == 0) {
            MakeDir(name);
            MakeFile(name + "/f", i);
        } else if (i % 97 == 0) {
            ASSERT_EQ(::link(Path("deep/d/shared").c_str(), name.c_str()), 0);
        } else {
            // For i = 499 the length is 2^41 + 2044403, next to files of a few kilobytes. Adding
            // such sizes in another order can round differently.
            MakeFile(name, i % 499 == 0 ? (std::int64_t{1} << 41) + i * 4097 : i * 37);
        }
    }
    MakeDir(Path("locked"));
    MakeDir(Path("locked/inside"));
    MakeFile(Path("locked/f"), 100);
    const testing_support::ScopedMode unreadable(Path("locked"), 0);
    ASSERT_EQ(::symlink("wide", Path("link-to-dir").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", Path("broken-link").c_str()), 0);
    MakeDir(Path("WINDOWS"));
    MakeDir(Path("WINDOWS/SYSTEM.OLD"));
    MakeFile(Path("WINDOWS/SYSTEM.OLD/big"), (off_t{5} << 30) + 3);
    MakeDir(Path("\xff odd"));
    ASSERT_EQ(::symlink("/", Path("to-root").c_str()), 0);
    MakeDir(Path("bound"));
    // Without root this stays an ordinary empty directory, and the comparison is still valid
    // because both kinds of walk see the same tree.
    const testing_support::BindMount mount(Path("wide"), Path("bound"));  // when root
    // One file linked from many directories read by different threads, and from one
    // directory again: counted where the table meets it first however the threads ran.
    WriteFile(Path("linked"), 100000);
    for (int i = 0; i < 1500; i += 7) {
        const std::string d = "wide/w" + std::to_string(i);
        ASSERT_EQ(::link(Path("linked").c_str(), Path(d + "/l").c_str()), 0);
        // Odd numbers get a second link in the same directory, so a file can meet itself within
        // one directory as well as across threads.
        if (i % 2) {
            ASSERT_EQ(::link(Path("linked").c_str(), Path(d + "/m").c_str()), 0);
        }
    }

    // This comes after the mount, which needs the privileges, and before the walks, which must
    // find "locked" unreadable.
    const testing_support::WithoutPermissionOverride asUser;
    const tally::Counting countings[] = {{}, {SizeValue::Narrow(4096)}, kSpaceOnDisk};
    for (const tally::Counting& counting : countings) {
        for (const int sortIndex : {-1, 1}) {
            Walk(counting, sortIndex, {}, 0);
            ASSERT_EQ(outcome_, tally::Outcome::Done);
            const Strings single = TableLines(r_);
            // Guards the reference itself: two equally short tables would agree and prove nothing.
            ASSERT_GT(single.size(), 1800u);
            for (const int threads : {1, 3, 16}) {
                Walk(counting, sortIndex, {}, threads);
                ASSERT_EQ(outcome_, tally::Outcome::Done);
                const Strings threaded = TableLines(r_);
                ASSERT_EQ(threaded.size(), single.size()) << threads << " threads";
                for (std::size_t k = 0; k < single.size(); ++k) {
                    // Stops at the first line that differs. One shifted record would make nearly
                    // every later line differ too.
                    ASSERT_EQ(threaded[k], single[k])
                        << threads << " threads, cluster " << double(counting.Cluster.Widen())
                        << (counting.SpaceOnDisk ? " (space on disk)" : "") << ", sort "
                        << sortIndex;
                }
            }
        }
    }
    ::rmdir(Path("\xff odd").c_str());
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(TreeWalkTest, OnTmpfsScanThreadsGiveTheTableOfTheSingleThreadedWalk) {
    // tmpfs is read without the last, empty read of a directory and counts no blocks for a
    // directory. Names of 200 bytes make the wide directory and the crowded one (its files
    // shared out in blocks, between subdirectories) take several reads each.
    QTemporaryDir shm(QStringLiteral("/dev/shm/qm-walk-XXXXXX"));
    if (!shm.isValid()) GTEST_SKIP() << "no /dev/shm";
    const std::string root = shm.path().toStdString();
    // The 200-byte name of entry number of a directory, beginning with tag.
    const auto longName = [](char tag, int number) {
        std::string name(200, 'n');
        const std::string digits = std::to_string(number);
        name[0] = tag;
        name.replace(1, digits.size(), digits);
        return name;
    };
    MakeDir(root + "/wide");
    for (int i = 0; i < 1500; ++i) {
        const std::string d = root + "/wide/" + longName('w', i * 7919 % 1500);
        MakeDir(d);
        if (i % 3 == 0) MakeFile(d + "/f", i * 1000);
    }
    MakeDir(root + "/crowded");
    for (int i = 0; i < 3000; ++i) {
        const std::string name = root + "/crowded/" + longName('c', i);
        if (i % 61 == 0) {
            MakeDir(name);
            MakeFile(name + "/f", i);
        } else {
            MakeFile(name, i % 499 == 0 ? (std::int64_t{1} << 41) + i * 4097 : i * 37);
        }
    }
    for (const tally::Counting& counting :
         {tally::Counting{SizeValue::Narrow(4096)}, kSpaceOnDisk}) {
        Walk(counting, -1, root, 0);
        ASSERT_EQ(outcome_, tally::Outcome::Done);
        const Strings single = TableLines(r_);
        ASSERT_EQ(r_.LastIndex(), 2 + 1500 + 50);
        EXPECT_EQ(r_.Record(0).TotalFiles, 500 + 3000);
        for (const int threads : {1, 3, 16}) {
            Walk(counting, -1, root, threads);
            ASSERT_EQ(outcome_, tally::Outcome::Done);
            EXPECT_EQ(TableLines(r_), single)
                << threads << " threads" << (counting.SpaceOnDisk ? ", space on disk" : "");
        }
    }
}

TEST_F(TreeWalkTest, ThreadsThatWaitForTheWalkToCatchUpGiveTheSameTable) {
    // Far more directories than the threads may hold ahead of the table below, one of them
    // large enough to be shared out.
    for (int i = 0; i < 40; ++i) {
        const std::string a = std::to_string(i) + "a";
        MakeDir(Path(a));
        MakeFile(Path(a + "/f"), i);
        for (int j = 0; j < 8; ++j) {
            const std::string b = a + "/b" + std::to_string(j);
            MakeDir(Path(b));
            MakeFile(Path(b + "/g"), i * 10 + j);
            for (int k = 0; k < 3; ++k) MakeDir(Path(b + "/c" + std::to_string(k)));
        }
    }
    for (int i = 0; i < 3000; ++i) MakeFile(Path("7a/b3/many" + std::to_string(i)), i);
    // The reference comes from the walk without threads, so the limit has no threads to hold back.
    ScanTreeWith(0, tally::kMostInHand);
    const Strings expected = TableLines(r_);
    // One header line, the root, 40 directories, 40 * 8 = 320 below them and 320 * 3 = 960 at the
    // bottom.
    ASSERT_EQ(expected.size(), 1u + 1 + 40 + 320 + 960);
    // A limit of 1 is the hardest case: threads that have reached it must still let the walk get
    // the directory it needs next, or both sides would wait for each other.
    for (const long mostInHand : {1, 6, 50}) {
        for (const int threads : {2, 16}) {
            ScanTreeWith(threads, mostInHand);
            EXPECT_EQ(TableLines(r_), expected) << threads << " threads, " << mostInHand;
        }
    }
}

TEST_F(TreeWalkTest, CancelDuringAThreadedWalkLeavesNoThreadRunning) {
    for (int i = 0; i < 40; ++i) {
        const std::string d = std::to_string(i) + "d";
        MakeDir(Path(d));
        for (int j = 0; j < 10; ++j) MakeDir(Path(d + "/s" + std::to_string(j)));
        MakeFile(Path(d + "/f"), 10);
    }
    const int before = RunningThreads();
    int directories = 0, during = 0;
    label_.OnCaption = [&](std::string_view text) {
        // The counter goes up for directory captions alone, and the comparison with 5 lets the
        // rest run once. The threads are counted before the flag is set, while they are still at
        // work.
        if (!text.starts_with("Totalling /") || ++directories != 5) return;
        during = RunningThreads();
        label_.Cancel = true;
    };
    Walk(0, 0, {}, 8);
    EXPECT_EQ(outcome_, tally::Outcome::Cancelled);
    // Workers ran (as many as the work wanted, up to 8), and now are gone.
    EXPECT_GT(during, before);
    EXPECT_LE(during, before + 8);
    // The walk must have ended its threads before it returns. A thread still running could touch a
    // table that the caller already uses or frees.
    EXPECT_EQ(RunningThreads(), before);
    for (const auto& caption : label_.Captions) {
        EXPECT_NE(caption, "Totalling Subdirectories");
        EXPECT_NE(caption, "Sorting");
    }
    EXPECT_EQ(label_.Captions.back(), "");
    EXPECT_EQ(r_.Record(0).Listed, 0);  // no roll-up
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(TreeWalkTest, AChainIsReadWithoutStartingAWorker) {
    std::string d;
    for (int i = 0; i < 30; ++i) {
        d += d.empty() ? "d" : "/d";
        MakeDir(Path(d));
        MakeFile(Path(d + "/f"), 100);
    }
    const int before = RunningThreads();
    int most = 0;
    // Samples the number of workers at each caption, so one that is started for a short time
    // between two captions can go unnoticed.
    label_.OnCaption = [&](std::string_view) { most = std::max(most, RunningThreads()); };
    Walk(0, 0, {}, 8);
    EXPECT_EQ(outcome_, tally::Outcome::Done);
    // Each directory of the chain holds one subdirectory, so there is never a second one that a
    // worker could read in the meantime.
    EXPECT_EQ(most, before);
    EXPECT_EQ(r_.Record(0).TotalFiles, 30);
}

// Sized by waiting on one processor: no thread besides the walk's on a local tree, and more
// threads than processors, up to the bound, on a file system that answers each request
// 1 ms late (their time goes in waiting); the same table either way.
TEST_F(TreeWalkTest, ThreadsSizedByWaitingGrowOnASlowFileSystemOnly) {
#if defined(__SANITIZE_THREAD__)
    // Starting the file system's server (a child process) loses ThreadSanitizer the locks
    // of this process: it then reports races on data every thread reaches under its mutex.
    GTEST_SKIP() << "a FUSE server cannot be started under ThreadSanitizer";
#endif
    if (!testing_support::HungMount::FuseHere()) GTEST_SKIP() << "no /dev/fuse here";
    MakeDir(Path("local"));
    for (int d = 0; d < 12; ++d) {
        MakeDir(Path("local/d" + std::to_string(d)));
        for (int f = 0; f < 25; ++f)
            MakeFile(Path("local/d" + std::to_string(d) + "/f" + std::to_string(f)), f);
    }
    MakeDir(Path("slow"));
    const testing_support::HungMount slow(QString::fromStdString(Path("slow")),
                                          QString::fromStdString(Path("local")), 1);
    if (!slow.Mounted()) GTEST_SKIP() << "the FUSE file system could not be mounted";
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    const cpu_set_t one = FirstProcessorOf(all);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);  // as under taskset -c N
    int most = 0;
    label_.OnCaption = [&](std::string_view) { most = std::max(most, RunningThreads()); };
    Walk(0, 0, Path("local"), tally::kScanThreadsByWaiting);
    EXPECT_EQ(outcome_, tally::Outcome::Done);
    EXPECT_EQ(most, 0) << "threads on a local tree with one processor";
    const Strings local = TableLines(r_);
    most = 0;
    Walk(0, 0, Path("slow"), tally::kScanThreadsByWaiting);
    ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(outcome_, tally::Outcome::Done);
    EXPECT_GT(most, 1) << "threads on a slow file system with one processor";
    EXPECT_LE(most, tally::kMostScanThreadsByWaiting);
    const Strings slowLines = TableLines(r_);  // the header's line names the path
    EXPECT_EQ(Strings(slowLines.begin() + 1, slowLines.end()),
              Strings(local.begin() + 1, local.end()));
}

TEST(DefaultScanThreads, NoneOnOneProcessorAndTwoMoreThanTheProcessorsOtherwise) {
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    const int processors = CPU_COUNT(&all);
    EXPECT_EQ(tally::DefaultScanThreads(), processors > 1 ? std::min(processors + 2, 64) : 0);
    const cpu_set_t one = FirstProcessorOf(all);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);  // as under taskset -c N
    EXPECT_EQ(tally::DefaultScanThreads(), 0);
    ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
}

namespace {

// A chain of `levels` directories "d" below dir, each with a file of one byte, made one
// component at a time (its paths can be longer than any path the system takes).
void MakeChain(const std::string& dir, int levels) {
    // Working from open descriptors keeps each name passed to the system at one component. Each
    // parent is closed once its child is open, so the depth does not use up descriptors.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < levels && fd >= 0; ++level) {
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        const int file = ::openat(fd, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::write(file, "x", 1), 1);
        ::close(file);
    }
    // The loop also ends when an open fails, and this tells that case from a finished chain.
    ASSERT_GE(fd, 0);
    ::close(fd);
}

// Takes the chain down from the bottom: QTemporaryDir cannot remove paths this long.
void RemoveChain(const std::string& dir, int levels) {
    // fds[k] is the directory k levels below dir, and fds[0] is dir itself, which is not removed.
    std::vector<int> fds{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    for (int level = 0; level < levels && fds.back() >= 0; ++level)
        fds.push_back(::openat(fds.back(), "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A directory must be empty to be removed, so its file goes first, then the directory through
    // its parent's descriptor. With three descriptors k takes the values 2 and 1, which leaves
    // entry 0 for the close at the end.
    for (std::size_t k = fds.size(); k-- > 1;) {
        ::unlinkat(fds[k], "f", 0);
        ::close(fds[k]);
        ::unlinkat(fds[k - 1], "d", AT_REMOVEDIR);
    }
    ::close(fds[0]);
}

}  // namespace

TEST_F(TreeWalkTest, AChainDeeperThanPathMaxWalksExactly) {
    constexpr int kLevels = 2500;  // over 5,000 bytes of path at the bottom
    MakeChain(Path(), kLevels);
    for (const int threads : {0, 4}) {
        Walk(4096, 0, {}, threads);
        ASSERT_EQ(outcome_, tally::Outcome::Done);
        ASSERT_EQ(r_.LastIndex(), kLevels);
        EXPECT_EQ(r_.Header().MaxLevel, kLevels + 1);
        for (std::int32_t i = 1; i <= kLevels; ++i) {
            const TDirRecord& rec = r_.Record(i);
            ASSERT_EQ(rec.Level, i + 1);
            ASSERT_EQ(rec.OwnFiles, 1) << i;
            // Record i has its own file and those of the levels below it: 2500 for record 1 and 1
            // for the last. The last one also has no subdirectory, which leaves it one cluster
            // instead of two.
            ASSERT_EQ(rec.TotalFiles, kLevels - i + 1) << i;
            ASSERT_EQ(rec.OwnSize.Widen(), i < kLevels ? 2 * 4096 : 4096) << i;
        }
        EXPECT_EQ(r_.Record(0).TotalFiles, kLevels);
        // The 2500 files and the 2500 directories below the start take one cluster each, which
        // makes 5000.
        EXPECT_EQ(r_.Record(0).TotalSize.Widen(), 2.0L * 4096 * kLevels);
    }
    EXPECT_TRUE(messages_.Calls.empty());
    RemoveChain(Path(), kLevels);
}

// A bind mount within one file system has the same device number as its surroundings, so comparing
// device numbers cannot reveal it. Entering it would count plain/f twice.
TEST_F(TreeWalkTest, ABindMountInsideTheTreeIsADirectoryNotEntered) {
    MakeDir(Path("plain"));
    MakeFile(Path("plain/f"), 100);
    MakeDir(Path("plain/inner"));
    MakeDir(Path("bound"));
    const testing_support::BindMount mount(Path("plain"), Path("bound"));
    if (!mount.Mounted()) GTEST_SKIP() << "bind mounts need root";
    for (const int threads : {0, 4}) {
        Walk(4096, 0, {}, threads);
        EXPECT_EQ(AllPaths(), (std::set<std::string>{"", "bound", "plain", "plain/inner"}));
        EXPECT_EQ(At("bound").OwnFiles, 0);
        EXPECT_LT(At("bound").LastChild, At("bound").FirstChild);
        EXPECT_EQ(r_.Record(0).OwnSize.Widen(), 2 * 4096);  // its cluster is counted
        EXPECT_EQ(r_.Record(0).TotalFiles, 1);
    }
}

TEST_F(TreeWalkTest, ADirectorySwappedForALinkToRootWhileTheWalkRunsIsNotFollowed) {
    MakeDir(Path("a"));
    MakeDir(Path("a/sub"));
    MakeFile(Path("a/f"), 5);
    MakeDir(Path("b"));
    // The walk on its own thread has listed the start but not opened "a" when a's caption
    // comes: "a" becomes a link to "/" then.
    label_.OnCaption = [&](std::string_view text) {
        // The caption is the one moment between the listing of the start and the opening of "a" at
        // which the test can step in.
        if (text != "Totalling " + Path("a/")) return;
        ASSERT_EQ(::rename(Path("a").c_str(), Path("moved").c_str()), 0);
        ASSERT_EQ(::symlink("/", Path("a").c_str()), 0);
    };
    // Scan threads could have read "a" before its caption appears, and the swap would then come
    // too late.
    Walk(0, 0, {}, 0);
    ASSERT_EQ(outcome_, tally::Outcome::Done);
    EXPECT_EQ(AllPaths(), (std::set<std::string>{"", "a", "b"}));
    // The record remains, because the start was listed while "a" was still a directory. The file
    // went away with the rename, and "moved" appeared too late to be listed.
    EXPECT_EQ(At("a").OwnFiles, 0);
    EXPECT_EQ(r_.Record(0).TotalFiles, 0);
}

TEST_F(TreeWalkTest, UnderAFewOpenFilesDirectoriesAreOpenedAgainForTheSameTable) {
    // 30 directories of 3 with 2 each: far more directories to open below than a walk may
    // keep open under the limit below.
    for (int i = 0; i < 30; ++i) {
        const std::string a = std::to_string(i) + "a";
        MakeDir(Path(a));
        for (int j = 0; j < 3; ++j) {
            const std::string b = a + "/b" + std::to_string(j);
            MakeDir(Path(b));
            MakeFile(Path(b + "/f"), i * 10 + j);
            for (int k = 0; k < 2; ++k) MakeDir(Path(b + "/c" + std::to_string(k)));
        }
    }
    // The reference is made before the limit is lowered.
    Walk(4096, -1, {}, 0);
    const Strings expected = TableLines(r_);
    // One header line, the root, 30 directories, 30 * 3 = 90 below them and 90 * 2 = 180 at the
    // bottom.
    ASSERT_EQ(expected.size(), 1u + 1 + 30 + 90 + 180);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit few = saved;
    // Only the soft limit changes. A process may raise that again up to the hard limit without
    // privileges, which the restoring call below needs.
    few.rlim_cur = 136;  // a budget of the fewest descriptors kept
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    for (const int threads : {0, 3}) {
        Walk(4096, -1, {}, threads);
        EXPECT_EQ(TableLines(r_), expected) << threads << " threads";
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
}
