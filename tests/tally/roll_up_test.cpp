/*
 * Small directory tables are built in breadth-first order, rolled up, and checked for totals,
 * listing flags, graph range and name column width, as well as for the depth-first order in which
 * listed rows are walked. A filter is set after the table is built and before RollUp, because
 * RollUp decides which records are listed. Expected flags and totals follow storage order, while
 * expected row names follow the walk. The later tests also call the listing rule, the count
 * addition and ResetTotals directly.
 */
#include "tally/roll_up.h"

#include <gtest/gtest.h>

#include <limits>

#include "tally/row_walk.h"
#include "test_tables.h"

using tally::DirectoryResult;
using tally::SizeValue;
using tally_testing::Dir;
using testing_support::BuildTable;
using testing_support::SetFilter;

namespace {

// Gives the names in the order the walk visits them. The start directory has an empty name in
// these tables, so a record with a negative parent is written as "root".
std::vector<std::string> Rows(DirectoryResult& r) {
    std::vector<std::string> rows;
    tally::ForEachListedRow(r, [&](const tally::TDirRecord& rec) {
        rows.emplace_back(rec.Parent < 0 ? "root" : std::string(rec.Name.View()));
    });
    return rows;
}

// Reads the flags in storage order, whether or not a row is listed, so they line up with the
// table's indexes and not with Rows.
std::vector<int> ListedFlags(const DirectoryResult& r) {
    std::vector<int> flags;
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) flags.push_back(r.Record(i).Listed);
    return flags;
}

// root(A(A1(A11)), B(B1), C): breadth first root, A, B, C, A1, B1, A11.
const std::vector<Dir> kTree = {
    {-1, "", 1, 100}, {0, "A", 2, 200},   {0, "B", 0, 0},       {0, "C", 1, 50},
    {1, "A1", 1, 10}, {2, "B1", 3, 5000}, {4, "A11", 1, 70000},
};

SizeValue Size(long double v) {
    return SizeValue::Narrow(v);
}

}  // namespace

TEST(RollUp, TotalsWithoutAFilterListEverything) {
    DirectoryResult r;
    BuildTable(r, kTree);
    tally::RollUp(r);
    // In storage order: root, A, B, C, A1, B1, A11. A11's 70000 plus A1's 10 is 70010, plus A's
    // 200 is 70210. The root adds its own 100, B's 5000 and C's 50 to that, which gives 75360.
    // Files go the same way: 1 + 4 + 3 + 1 = 9.
    const struct {
        int files;
        long double size;
    } totals[] = {{9, 75360}, {4, 70210}, {3, 5000}, {1, 50}, {2, 70010}, {3, 5000}, {1, 70000}};
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        EXPECT_EQ(r.Record(i).TotalFiles, totals[i].files) << i;
        EXPECT_EQ(r.Record(i).TotalSize.Widen(), totals[i].size) << i;
    }
    EXPECT_EQ(ListedFlags(r), (std::vector<int>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(tally::FilterActive(r.Filter()));
    EXPECT_EQ(tally::ListedCount(r), 7);
    // The graph's top is the largest subdirectory total; the root's total takes no part.
    EXPECT_EQ(r.Header().GraphMax.Widen(), 70210);
    EXPECT_TRUE(r.Header().GraphMin.IsZero());
    EXPECT_EQ(Rows(r), (std::vector<std::string>{"root", "A", "A1", "A11", "B", "B1", "C"}));
}

TEST(RollUp, AFilterListsWholePathsToWhatPassesIt) {
    // Totals are compared with the threshold, and reaching it is enough: B has no size of its own,
    // but its total is exactly 5000 and it is listed at 5000. C with 50 is not.
    const struct {
        long double threshold;
        std::vector<int> listed;  // root, A, B, C, A1, B1, A11
        std::vector<std::string> rows;
    } cases[] = {
        // Only the deep A11 passes: its path up to the root, and the level-1 root.
        {60000, {1, 1, 0, 0, 1, 0, 1}, {"root", "A", "A1", "A11"}},
        {5000, {1, 1, 1, 0, 1, 1, 1}, {"root", "A", "A1", "A11", "B", "B1"}},
        // Nothing passes: the root is listed all the same.
        {1e12, {1, 0, 0, 0, 0, 0, 0}, {"root"}},
    };
    for (const auto& c : cases) {
        DirectoryResult r;
        BuildTable(r, kTree);
        SetFilter(r, Size(c.threshold));
        tally::RollUp(r);
        EXPECT_EQ(ListedFlags(r), c.listed) << double(c.threshold);
        EXPECT_EQ(Rows(r), c.rows) << double(c.threshold);
        EXPECT_EQ(tally::ListedCount(r), static_cast<int>(c.rows.size()));
    }
}

TEST(RollUp, GraphRangeEdgeCases) {
    // A subdirectory with nothing in it gives a top of 1024 and not 0, but an empty root alone
    // keeps 0. In the last row S totals -700 - 100 = -800, which is the bottom, and T's 300 is the
    // top. The root's total of -500 changes neither.
    const struct {
        const char* what;
        std::vector<Dir> dirs;
        bool compare;
        long double graphMax, graphMin;
    } cases[] = {
        {"no files, a subdirectory, cluster 0", {{-1, ""}, {0, "S"}}, false, 1024, 0},
        {"an empty root alone", {{-1, ""}}, false, 0, 0},
        {"a root alone with files", {{-1, "", 2, 3000}}, false, 3000, 0},
        {"the root's own size when larger", {{-1, "", 1, 9000}, {0, "S", 1, 10}}, false, 9000, 0},
        {"compare: a root alone, negative", {{-1, "", -1, -500}}, true, 0, -500},
        {"compare: the lowest subdirectory total",
         {{-1, ""}, {0, "S", 0, -700}, {0, "T", 0, 300}, {1, "U", 0, -100}},
         true,
         300,
         -800},
    };
    for (const auto& c : cases) {
        DirectoryResult r;
        BuildTable(r, c.dirs);
        SetFilter(r, SizeValue(), c.compare);
        tally::RollUp(r);
        EXPECT_EQ(r.Header().GraphMax.Widen(), c.graphMax) << c.what;
        EXPECT_EQ(r.Header().GraphMin.Widen(), c.graphMin) << c.what;
    }
}

TEST(RollUp, NameWidthCountsIndentAndOnlyListedRowsUnderAFilter) {
    // root(Short(Deeper-name)), BigButShort; ResultPath of 7 characters.
    const std::vector<Dir> dirs = {
        {-1, ""}, {0, "Short", 0, 10}, {0, "Big", 0, 90000}, {1, "Deeper-name", 0, 10}};
    // Each level below the first adds two characters of indent, and the start path sets the least
    // width. With the filter at 50000, Short and Deeper-name both fall away, so the width drops
    // from 15 to the 7 characters of the path.
    DirectoryResult r;
    BuildTable(r, dirs, {"/start/"});
    tally::RollUp(r);
    EXPECT_EQ(r.Header().NameWidth, 11 + 2 * 2);  // "Deeper-name" at level 3
    BuildTable(r, dirs, {"/start/"});
    SetFilter(r, Size(50000));
    tally::RollUp(r);
    EXPECT_EQ(r.Header().NameWidth, 7);  // "Big" (3 + 2) is narrower than the path
    BuildTable(r, {{-1, ""}}, {"/a/much/longer/start/path/"});
    tally::RollUp(r);
    EXPECT_EQ(r.Header().NameWidth, 26);
}

TEST(RollUp, ListingRuleAndFilterInCompareMode) {
    // In compare mode a total at or above the increase threshold, or at or below the decrease
    // threshold, is listed. With unchanged included, a zero in either the own size or the total is
    // enough. Level 1 is listed whatever its numbers are.
    const struct {
        long double increase, decrease;
        bool unchanged;
        long double own, total;
        int level;
        bool listed;
    } cases[] = {
        {1000, -1000, false, 0, 1000, 2, true},  // the increase threshold reached
        {1000, -1000, false, 0, 999, 2, false},
        {1000, -1000, false, 0, -1000, 2, true},  // the decrease threshold reached
        {1000, -1000, false, 5, -999, 2, false},
        {1000, -1000, true, 0, 20, 2, true},  // unchanged own size
        {1000, -1000, true, 20, 0, 2, true},  // unchanged total
        {1000, -1000, false, 0, 0, 2, false},
        {1000, -1000, false, 0, 0, 1, true},  // the start directory
    };
    for (const auto& c : cases) {
        tally::ListingFilter f;
        f.CompareMode = true;
        f.ListThreshold = Size(c.increase);
        f.DecreaseThreshold = Size(c.decrease);
        f.IncludeUnchanged = c.unchanged;
        tally::TDirRecord rec{};
        rec.Level = static_cast<std::int16_t>(c.level);
        rec.OwnSize = Size(c.own);
        rec.TotalSize = Size(c.total);
        EXPECT_EQ(tally::ShouldList(f, rec), c.listed) << double(c.total);
        // A record that is already marked stays listed whatever its total: 999, refused just
        // above, now passes.
        rec.Listed = 1;
        EXPECT_TRUE(tally::ShouldList(f, rec));
    }
    tally::ListingFilter f;
    EXPECT_FALSE(tally::FilterActive(f));
    f.DecreaseThreshold = Size(-5);
    EXPECT_FALSE(tally::FilterActive(f));  // the decrease threshold counts in compare mode only
    f.CompareMode = true;
    EXPECT_TRUE(tally::FilterActive(f));
    // With the decrease threshold back at zero, the increase threshold alone must make the filter
    // active.
    f.DecreaseThreshold = SizeValue();
    f.ListThreshold = Size(1);
    EXPECT_TRUE(tally::FilterActive(f));
}

TEST(RowWalk, DepthFirstOverBreadthFirstStorage) {
    DirectoryResult r;
    BuildTable(r, {{-1, ""}});
    tally::RollUp(r);
    EXPECT_EQ(Rows(r), (std::vector<std::string>{"root"}));
    // A(B(D), C) stored as A, B, C, D.
    BuildTable(r, {{-1, ""}, {0, "B"}, {0, "C"}, {1, "D"}});
    tally::RollUp(r);
    EXPECT_EQ(Rows(r), (std::vector<std::string>{"root", "B", "D", "C"}));
    // A table that was never built has no records, not even a root, so the walk must visit
    // nothing.
    DirectoryResult empty;
    EXPECT_TRUE(Rows(empty).empty());
}

TEST(RollUp, ResetTotalsRelinksParentsFromTheChildRanges) {
    DirectoryResult r;
    BuildTable(r, kTree);
    tally::RollUp(r);
    // Scramble what ResetTotals rebuilds.
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        // 99 lies outside this table of seven records, so a parent that was not rebuilt from the
        // child ranges would show up below.
        r.EditRecord(i).Parent = 99;
        r.EditRecord(i).TotalFiles = 12345;
        r.EditRecord(i).Listed = 1;
    }
    tally::ResetTotals(r);
    const std::int32_t parents[] = {-1, 0, 0, 0, 1, 2, 4};
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        EXPECT_EQ(r.Record(i).Parent, parents[i]) << i;
        EXPECT_EQ(r.Record(i).TotalFiles, r.Record(i).OwnFiles) << i;
        EXPECT_EQ(r.Record(i).TotalSize, r.Record(i).OwnSize) << i;
        EXPECT_EQ(r.Record(i).Listed, 0) << i;
    }
    r.SetGraphRange(r.Header().GraphMin, SizeValue());
    // Rolling up again after the reset must reach the same root total as the first time, with
    // nothing counted twice.
    tally::RollUp(r);
    EXPECT_EQ(r.Record(0).TotalSize.Widen(), 75360);
}

TEST(RowWalk, LevelsDeeperThanTheFixedArrays) {
    // Record i + 1 is the child of record i, so the 600 directories below the root reach level
    // 601. The root has no files, which leaves one file from each of the others.
    std::vector<Dir> chain = {{-1, ""}};
    for (int i = 0; i < 600; ++i) chain.push_back({i, "d", 1, 1});
    DirectoryResult r;
    BuildTable(r, chain);
    ASSERT_EQ(r.Header().MaxLevel, 601);
    tally::RollUp(r);
    EXPECT_EQ(r.Record(0).TotalFiles, 600);
    EXPECT_EQ(Rows(r).size(), 601u);
}

TEST(RollUp, FileCountsStopAtTheEndsOfTheirRangeInsteadOfWrapping) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    // The first row reaches the limit exactly, without being cut. kMost - 1 + 20 and kLeast + 5 -
    // 9 would pass the ends and are held there. The two extremes together cancel to -1.
    const struct {
        std::int32_t A, B, Sum;
    } sums[] = {{kMost - 10, 10, kMost}, {kMost, 1, kMost},        {kMost - 1, 20, kMost},
                {kLeast, -1, kLeast},    {kLeast + 5, -9, kLeast}, {kMost, kLeast, -1}};
    for (const auto& s : sums) EXPECT_EQ(tally::AddCount(s.A, s.B), s.Sum) << s.A << " " << s.B;

    // Counts of a results file or an export: the totals of a big directory saturate too.
    DirectoryResult r;
    // Once sums saturate, their order matters: taking B's -3 last from a full count would leave
    // kMost - 3. The expected kMost needs something added after B, as happens when children are
    // added from the last record back.
    BuildTable(r, {{-1, "", kMost, 0}, {0, "A", kMost, 0}, {0, "B", -3, 0}});
    tally::RollUp(r);
    EXPECT_EQ(r.Record(0).TotalFiles, kMost);
}
