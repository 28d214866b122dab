#include "tally/sort_dirs.h"

#include <gtest/gtest.h>

#include <random>

#include "tally/roll_up.h"
#include "tally/row_walk.h"
#include "test_tables.h"

using tally::DirectoryResult;
using tally::SortKey;
using tally_testing::Dir;
using tally_testing::NamesOf;
using testing_support::BuildTable;
using Names = std::vector<std::string>;

namespace {

// Children of the root only, each with its own size and file count.
void BuildSiblings(DirectoryResult& r, const std::vector<Dir>& children) {
    // The root takes index 0, so the children given here lie at 1 and up, and each of them must
    // name 0 as its parent.
    std::vector<Dir> dirs = {{-1, ""}};
    dirs.insert(dirs.end(), children.begin(), children.end());
    BuildTable(r, dirs);
}

// Exchanging out-of-order neighbours with a pass that shrinks by one, until a pass makes
// no exchange: the order every sort of the table must give.
void BubbleSort(DirectoryResult& r, std::int32_t first, std::int32_t last, SortKey key) {
    // Sizes and file counts go from large to small, names upward, and names also settle ties. Two
    // records with equal key and name are not out of order, so they are never exchanged and keep
    // the order they came in.
    const auto outOfOrder = [&](const tally::TDirRecord& a, const tally::TDirRecord& b) {
        const int names = tally::CompareNames(a.Name.View(), b.Name.View());
        if (key == SortKey::Size)
            return a.TotalSize < b.TotalSize || (a.TotalSize == b.TotalSize && names > 0);
        if (key == SortKey::Files)
            return a.TotalFiles < b.TotalFiles || (a.TotalFiles == b.TotalFiles && names > 0);
        return names > 0;
    };
    // Each step looks at j and j + 1, so the last place to start from is one before the end.
    std::int32_t top = last - 1;
    int swaps = 0;
    do {
        swaps = 0;
        for (std::int32_t j = first; j <= top; ++j) {
            if (outOfOrder(r.Record(j), r.Record(j + 1))) {
                ++swaps;
                tally::SwapDirRecords(r.EditRecord(j), r.EditRecord(j + 1));
            }
        }
        // A pass carries the record that belongs last to the end of its range, so the next pass
        // can stop one earlier.
        --top;
    } while (swaps != 0);
}

}  // namespace

TEST(SortDirs, NameOrder) {
    // The order case aside, and the order with names equal that way told apart by bytes.
    const struct {
        const char* a;
        const char* b;
        int signIgnoringCase;
        int sign;
    } cases[] = {
        {"A", "AB", -1, -1},     {"AB", "B", -1, -1},       {"Temp", "TEMP", 0, 1},
        {"TEMP", "Temp", 0, -1}, {"temp", "TEMPS", -1, -1}, {"Z", "_", -1, -1},
        {"a_", "AB", 1, 1},      {"", "A", -1, -1},         {"\xC3\xA9", "E", 1, 1},
        {"b", "A", 1, 1},        {"x", "x", 0, 0},          {"Docs", "DOCS", 0, 1},
    };
    const auto signOf = [](int v) { return (v > 0) - (v < 0); };
    for (const auto& c : cases) {
        EXPECT_EQ(signOf(tally::CompareNamesIgnoringCase(c.a, c.b)), c.signIgnoringCase)
            << c.a << " / " << c.b;
        EXPECT_EQ(signOf(tally::CompareNames(c.a, c.b)), c.sign) << c.a << " / " << c.b;
    }
}

TEST(SortDirs, KeysTiesAndCase) {
    const std::vector<Dir> children = {
        {0, "b", 1, 300}, {0, "Temp", 2, 100}, {0, "_x", 2, 300},
        {0, "AB", 5, 50}, {0, "TEMP", 2, 100}, {0, "A", 1, -700},
    };
    // The items of the "Sort by" group, and one beyond them.
    const struct {
        int item;
        Names order;
    } cases[] = {
        // Names that differ only in case have a fixed order: by their bytes.
        {0, {"A", "AB", "b", "TEMP", "Temp", "_x"}},
        // Size descending (a negative size last), ties by name.
        {1, {"b", "_x", "TEMP", "Temp", "AB", "A"}},
        {2, {"AB", "TEMP", "Temp", "_x", "A", "b"}},
        {3, {"b", "Temp", "_x", "AB", "TEMP", "A"}},  // no key: unchanged
        {-1, {"b", "Temp", "_x", "AB", "TEMP", "A"}},
    };
    for (const auto& c : cases) {
        DirectoryResult r;
        BuildSiblings(r, children);
        tally::SortDirs(r, tally::SortKeyOfItem(c.item));
        EXPECT_EQ(NamesOf(r, 1, 6), c.order) << c.item;
    }
    EXPECT_EQ(tally::SortKeyOfItem(0), SortKey::Name);
    EXPECT_EQ(tally::SortKeyOfItem(1), SortKey::Size);
    EXPECT_EQ(tally::SortKeyOfItem(2), SortKey::Files);
}

TEST(SortDirs, SubtreesMoveWithTheirDirectories) {
    // root(zeta(z2, z1), alpha(a1)), stored root, zeta, alpha, z2, z1, a1.
    DirectoryResult r;
    BuildTable(r,
               {{-1, ""}, {0, "zeta", 0, 1}, {0, "alpha", 0, 2}, {1, "z2"}, {1, "z1"}, {2, "a1"}});
    // The roll-up has to come first, since the walk below visits just the rows it has marked as
    // listed.
    tally::RollUp(r);
    // The root's range exchanges records 1 and 2, while records 3 and 4 are sorted where they lie.
    // Record 5 is alone in its range and stays.
    tally::SortDirs(r, SortKey::Name);
    EXPECT_EQ(NamesOf(r, 1, 2), (Names{"alpha", "zeta"}));
    EXPECT_EQ(NamesOf(r, 3, 5), (Names{"z1", "z2", "a1"}));  // ranges keep their places
    EXPECT_EQ(r.Record(1).FirstChild, 5);                    // alpha took its range along
    EXPECT_EQ(r.Record(2).FirstChild, 3);
    Names rows;
    tally::ForEachListedRow(
        r, [&](const tally::TDirRecord& rec) { rows.emplace_back(rec.Name.View()); });
    EXPECT_EQ(rows, (Names{"", "alpha", "a1", "zeta", "z1", "z2"}));
}

// After a sort, every record's Parent is the record whose child range holds it: what gives
// a row its path. Siblings of different parents are reordered, at two levels, by each key.
TEST(SortDirs, ParentLinksFollowTheMovedRecords) {
    for (const SortKey key : {SortKey::Name, SortKey::Size, SortKey::Files}) {
        DirectoryResult r;
        BuildTable(r, {{-1, ""},
                       {0, "zed", 1, 10},
                       {0, "GL", 3, 30},
                       {0, "DOCS", 2, 20},
                       {0, "abc", 4, 40},
                       {1, "one", 1, 1},
                       {2, "gl2", 2, 2},
                       {2, "gl1", 3, 3},
                       {3, "inner", 1, 1},
                       {4, "def", 1, 5},
                       {6, "deep", 1, 1},
                       {9, "ghi", 1, 1}});
        tally::RollUp(r);
        tally::SortDirs(r, key);
        EXPECT_EQ(r.Record(0).Parent, -1);
        for (std::int32_t i = 0; i <= r.LastIndex(); ++i)
            for (std::int32_t c = r.Record(i).FirstChild; c <= r.Record(i).LastChild; ++c)
                EXPECT_EQ(r.Record(c).Parent, i)
                    << static_cast<char>(key) << " " << r.Record(c).Name.View();
    }
}

TEST(SortDirs, SingleChildRangeUntouchedAndSwapExchangesEverything) {
    DirectoryResult r;
    BuildTable(r, {{-1, ""}, {0, "only", 3, 30}});
    tally::SortDirs(r, SortKey::Size);
    EXPECT_EQ(NamesOf(r, 1, 1), (Names{"only"}));
    BuildSiblings(r, {{0, "x", 1, 10}, {0, "y", 2, 20}});
    // Copied before the exchange, which puts the other record in this place. Name, counts, totals
    // and child range must then turn up together at index 2.
    tally::TDirRecord before = r.Record(1);
    tally::SwapDirRecords(r.EditRecord(1), r.EditRecord(2));
    EXPECT_EQ(r.Record(2).Name.View(), "x");
    EXPECT_EQ(r.Record(2).OwnFiles, before.OwnFiles);
    EXPECT_EQ(r.Record(2).TotalSize, before.TotalSize);
    EXPECT_EQ(r.Record(2).FirstChild, before.FirstChild);
    EXPECT_EQ(r.Record(1).Name.View(), "y");
}

// A narrow directory, and wide ones whose records are first put in order a byte of key and
// name prefix at a time.
class SortDirsWide : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Widths, SortDirsWide, testing::Values(600, 3000));

TEST_P(SortDirsWide, SameOrderAsExchangingNeighbours) {
    std::mt19937 random(7);
    // Short names, and long ones alike in their first eight bytes.
    const char* names[] = {"a",
                           "A",
                           "ab",
                           "AB",
                           "b",
                           "_",
                           "Temp",
                           "TEMP",
                           "z",
                           "a_",
                           "directory",
                           "DIRECTORY2",
                           "directory1",
                           "directorz",
                           "12345678",
                           "123456789",
                           "\xC3\xA9t\xC3\xA9"};
    const long double sizes[] = {-34359738368.0L, -2, -1, 0, 1, 2, 8589934592.0L, 34359738369.0L};
    std::vector<Dir> children;
    for (int i = 0; i < GetParam(); ++i) {
        children.push_back({0, names[random() % std::size(names)], static_cast<int>(random() % 4),
                            sizes[random() % std::size(sizes)]});
    }
    for (const SortKey key : {SortKey::Name, SortKey::Size, SortKey::Files}) {
        DirectoryResult sorted;
        DirectoryResult expected;
        BuildSiblings(sorted, children);
        BuildSiblings(expected, children);
        // Own files tell the records apart where names and keys are equal.
        for (std::int32_t i = 1; i <= sorted.LastIndex(); ++i) {
            sorted.EditRecord(i).OwnFiles = expected.EditRecord(i).OwnFiles = i;
        }
        tally::SortRange(sorted, 1, sorted.LastIndex(), key);
        BubbleSort(expected, 1, expected.LastIndex(), key);
        for (std::int32_t i = 1; i <= sorted.LastIndex(); ++i) {
            ASSERT_EQ(sorted.Record(i).OwnFiles, expected.Record(i).OwnFiles)
                << static_cast<char>(key) << i;
        }
    }
}
