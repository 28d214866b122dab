#include "view/result_rows.h"

#include <gtest/gtest.h>

#include "../testing/table_builder.h"
#include "regional_scope.h"
#include "result_fixture.h"
#include "tally/tree_walk.h"

namespace {

using view_test::Dir;

// The rows in the order the list shows them, filtered rows left out, each with its shown
// name, its path on disk and the text Copy gives.
TEST(ResultRows, DisplayOrderNamesPathsAndCopyText) {
    view_test::RegionalScope regional{",", "."};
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
    const view::DisplayUnits bytes = view::UnitsFromGroups(0, 0);
    EXPECT_EQ(view::RowCopyText(rows, bytes, 1), "/data/big/\t2\t4\t5,000\t8,010");

    // Only the rows over the filter are shown, and so only they are rows.
    testing_support::SetFilter(result, tally::SizeValue::Narrow(1000));
    view_test::BuildResult(result, root, "/data/");  // the roll-up marks the listed rows
    rows.Rebuild(result);
    names.clear();
    for (std::int32_t i = 0; i < rows.Count(); ++i) names.push_back(rows.Name(i));
    EXPECT_EQ(names, (std::vector<std::string>{"/data/", "big", "deep dir"}));
    EXPECT_EQ(rows.Path(2), "/data/big/deep dir/");
}

}  // namespace
