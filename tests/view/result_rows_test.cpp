#include "view/result_rows.h"

#include <gtest/gtest.h>

#include "../testing/table_builder.h"
#include "result_fixture.h"
#include "tally/sort_dirs.h"
#include "tally/tree_walk.h"
#include "test_regional.h"

namespace {

using view_test::Dir;

// The rows in the order the list shows them, filtered rows left out, each with its shown
// name, its path on disk and the text Copy gives.
TEST(ResultRows, DisplayOrderNamesPathsAndCopyText) {
    view_test::TestRegional regional{",", "."};
    tally::DirectoryResult result;
    const Dir root{"",
                   1,
                   100,
                   {Dir{"big", 2, 5000, {Dir{"deep dir", 1, 3000, {}}, Dir{"tiny", 1, 10, {}}}},
                    Dir{"small", 1, 20, {}}}};
    view_test::BuildResult(result, root, "/data/");
    view::ResultRows rows;
    rows.Rebuild(result);
    ASSERT_EQ(rows.Count(), 5);
    std::vector<std::string> names, paths;
    for (std::int32_t i = 0; i < rows.Count(); ++i) {
        names.push_back(rows.Name(i));
        paths.push_back(rows.Path(i));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"/data/", "big", "deep dir", "tiny", "small"}));
    EXPECT_EQ(paths, (std::vector<std::string>{"/data/", "/data/big/", "/data/big/deep dir/",
                                               "/data/big/tiny/", "/data/small/"}));
    const view::DisplayUnits bytes = view::UnitsFromGroups(0, 0, regional.Separators());
    EXPECT_EQ(view::RowCopyText(result, bytes, rows.Index(1)), "/data/big/\t2\t4\t5,000\t8,010");

    // Only the rows over the filter are shown, and so only they are rows.
    testing_support::SetFilter(result, tally::SizeValue::Narrow(1000));
    view_test::BuildResult(result, root, "/data/");  // the roll-up marks the listed rows
    rows.Rebuild(result);
    names.clear();
    for (std::int32_t i = 0; i < rows.Count(); ++i) names.push_back(rows.Name(i));
    EXPECT_EQ(names, (std::vector<std::string>{"/data/", "big", "deep dir"}));
    EXPECT_EQ(rows.Path(2), "/data/big/deep dir/");
}

// Copy's path is one cell when pasted into a spreadsheet: a path that holds a tab, a line
// end or a double quote is put in double quotes, its own doubled, as spreadsheets read them.
TEST(ResultRows, CopyTextKeepsAPathInOneCell) {
    const view::DisplayUnits bytes = view::UnitsFromGroups(0, 0, {".", ","});
    const struct {
        const char* name;
        const char* copied;
    } cases[] = {
        {"plain name", "/d/plain name/\t1\t1\t10\t10"},   {"a\tb", "\"/d/a\tb/\"\t1\t1\t10\t10"},
        {"new\nline", "\"/d/new\nline/\"\t1\t1\t10\t10"}, {"cr\r", "\"/d/cr\r/\"\t1\t1\t10\t10"},
        {"q\"uote", "\"/d/q\"\"uote/\"\t1\t1\t10\t10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tally::DirectoryResult result;
        view_test::BuildResult(result, Dir{"", 0, 0, {Dir{c.name, 1, 10, {}}}}, "/d/");
        EXPECT_EQ(view::RowCopyText(result, bytes, 1), c.copied);
    }
}

// A sort that reorders the siblings of different parents: each row's path is its own, as
// the list draws the rows, after each sort and a filter change.
TEST(ResultRows, PathsAfterSortsReorderSiblingsOfDifferentParents) {
    tally::DirectoryResult result;
    const Dir root{"",
                   0,
                   0,
                   {Dir{"zed", 1, 10, {Dir{"one", 1, 1, {}}}}, Dir{"GL", 1, 30, {}},
                    Dir{"DOCS", 1, 20, {Dir{"inner", 1, 1, {}}}},
                    Dir{"abc", 1, 40, {Dir{"def", 1, 5, {Dir{"ghi", 1, 1, {}}}}}}}};
    view_test::BuildResult(result, root, "/t/tree2/");
    const std::vector<std::string> byName{
        "/t/tree2/",        "/t/tree2/abc/",        "/t/tree2/abc/def/", "/t/tree2/abc/def/ghi/",
        "/t/tree2/DOCS/",   "/t/tree2/DOCS/inner/", "/t/tree2/GL/",      "/t/tree2/zed/",
        "/t/tree2/zed/one/"};
    const std::vector<std::string> bySize{
        "/t/tree2/",        "/t/tree2/abc/",  "/t/tree2/abc/def/",    "/t/tree2/abc/def/ghi/",
        "/t/tree2/GL/",     "/t/tree2/DOCS/", "/t/tree2/DOCS/inner/", "/t/tree2/zed/",
        "/t/tree2/zed/one/"};
    const struct {
        tally::SortKey key;
        const std::vector<std::string>& paths;
    } cases[] = {{tally::SortKey::Name, byName},
                 {tally::SortKey::Size, bySize},
                 {tally::SortKey::Name, byName}};
    view::ResultRows rows;
    for (const auto& c : cases) {
        tally::SortDirs(result, c.key);
        rows.Rebuild(result);
        std::vector<std::string> paths;
        for (std::int32_t i = 0; i < rows.Count(); ++i) paths.push_back(rows.Path(i));
        EXPECT_EQ(paths, c.paths) << static_cast<char>(c.key);
    }
    // The filter leaves out the small rows; those left keep their own paths.
    testing_support::SetFilter(result, tally::SizeValue::Narrow(15));
    tally::ResetTotals(result);
    tally::RollUp(result);
    tally::SortDirs(result, tally::SortKey::Size);
    rows.Rebuild(result);
    std::vector<std::string> paths;
    for (std::int32_t i = 0; i < rows.Count(); ++i) paths.push_back(rows.Path(i));
    EXPECT_EQ(paths, (std::vector<std::string>{"/t/tree2/", "/t/tree2/abc/", "/t/tree2/GL/",
                                               "/t/tree2/DOCS/"}));
}

}  // namespace
