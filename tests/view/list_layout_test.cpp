// Row metrics and the column layout: measured widths, the three-quarters rule, the name
// column minimum and the graph's room.
#include "list_test_support.h"

namespace {

using view_test::Dir;

TEST(SetLayoutFromMetrics, RowHeightAndTextOffset) {
    const struct {
        platform::TextMetrics metrics;
        int rowHeight, textOffset;
    } cases[] = {
        {{16, 13, 3, 0, 7}, 16, 0},  // negative offset becomes 0
        {{20, 14, 2, 4, 8}, 24, 3},
        {{20, 10, 0, 2, 8}, 22, 2},  // at most the external leading
    };
    tally::DirectoryResult result;
    view::ListLayout layout(result);
    for (const auto& c : cases) {
        layout.SetLayoutFromMetrics(c.metrics);
        EXPECT_EQ(layout.Geometry.RowHeight, c.rowHeight);
        EXPECT_EQ(layout.Geometry.TextOffset, c.textOffset);
        EXPECT_EQ(layout.Geometry.ExtLeading, c.metrics.ExternalLeading);
        EXPECT_EQ(layout.Geometry.AvgCharWidth, c.metrics.AveCharWidth);
    }
}

using ListLayoutTest = view_test::ListTest;

class ColumnLayout : public view_test::ListTest {
protected:
    ColumnLayout() {
        view_test::BuildResult(result,
                               Dir{"", 2, 3000, {Dir{"a-very-long-directory-name", 1, 1000, {}}}});
    }
};

TEST_F(ColumnLayout, MeasuredWidthsWithAGapLeftOfEveryNumberColumn) {
    LayOut(799);
    // Name: the indented child (26 x 7 + 14); Files and Files* and Size*: their bold titles;
    // Size: "3,000".
    EXPECT_EQ(layout.Geometry.Col, (std::array<std::int32_t, 6>{0, 196, 243, 298, 340, 387}));
    EXPECT_TRUE(layout.Geometry.GraphVisible);
}

TEST_F(ColumnLayout, GraphStartsAtThreeQuartersOnlyTheNameColumnGivesWay) {
    LayOut(400);
    EXPECT_EQ(layout.Geometry.Col, (std::array<std::int32_t, 6>{0, 109, 156, 211, 253, 300}));
    EXPECT_TRUE(layout.Geometry.GraphVisible);
}

TEST_F(ColumnLayout, NarrowWindowKeepsTheNameMinimumAndHidesTheGraph) {
    LayOut(200);
    // (2 x MaxLevel 2 + 6) x 7 = 70 for the names; the graph would start beyond the edge.
    EXPECT_EQ(layout.Geometry.Col, (std::array<std::int32_t, 6>{0, 70, 117, 172, 214, 261}));
    EXPECT_FALSE(layout.Geometry.GraphVisible);
}

TEST_F(ListLayoutTest, NameMinimumWithMaxLevelOneIsEightCharacters) {
    view_test::BuildResult(result, Dir{"", 2, 3000, {}});
    LayOut(200);
    EXPECT_EQ(layout.Geometry.Col[1], 8 * 7);
    EXPECT_EQ(layout.Geometry.Col[5], 247);
}

TEST_F(ListLayoutTest, NameMinimumNeverExceedsTheMeasuredWidth) {
    // Measured 70 ("Free Space"), minimum (2 x 3 + 6) x 7 = 84: the name column keeps 70.
    view_test::BuildResult(result, Dir{"", 1, 10, {Dir{"a", 1, 10, {Dir{"b", 1, 10, {}}}}}});
    LayOut(100);
    EXPECT_EQ(layout.Geometry.Col[1], 70);
}

TEST_F(ListLayoutTest, ResultPathIsMeasuredAsItIs) {
    view_test::BuildResult(result, Dir{"", 1, 10, {}}, "/home/someone/Projects/");  // 23 characters
    LayOut(2000);
    EXPECT_EQ(layout.Geometry.Col[1], 23 * 7);
}

TEST_F(ListLayoutTest, FilteredOutRecordsAreNotMeasured) {
    result.Filter.ListThreshold = tally::SizeValue::Narrow(500);
    view_test::BuildResult(
        result,
        Dir{"", 1, 1000, {Dir{"tiny-but-very-long-name", 1, 10, {}}, Dir{"big", 1, 900, {}}}});
    LayOut(2000);
    EXPECT_EQ(layout.Geometry.Col[1], 70);
}

TEST_F(ListLayoutTest, EmptyRangeHidesTheGraphWithAStepOfOne) {
    view_test::BuildResult(result, Dir{"", 0, 0, {}});
    LayOut(799);
    EXPECT_FALSE(layout.Geometry.GraphVisible);
    EXPECT_EQ(layout.Geometry.ScaleStep, tally::kSizeOne);
    EXPECT_EQ(layout.Geometry.ZeroX, layout.Geometry.Col[5] + 1);
}

}  // namespace
