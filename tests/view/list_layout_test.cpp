// Row metrics and the column layout: measured widths, the three-quarters rule, the name
// column minimum and the graph's room.
#include <QImage>
#include <random>

#include "list_test_support.h"
#include "platform/drawing/qt_canvas.h"
#include "platform/widgets/system_font.h"
#include "tally/row_walk.h"

namespace {

using view_test::Dir;

// One layout takes all the cases in turn, so each call must replace what the one before left. In
// the second case the external leading of 4 is added to the height of 20, which gives rows of 24.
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
        EXPECT_EQ(layout.Geometry().RowHeight, c.rowHeight);
        EXPECT_EQ(layout.Geometry().TextOffset, c.textOffset);
        EXPECT_EQ(layout.Geometry().ExtLeading, c.metrics.ExternalLeading);
        EXPECT_EQ(layout.Geometry().AvgCharWidth, c.metrics.AveCharWidth);
    }
}

using ListLayoutTest = view_test::ListTest;

class ColumnLayout : public view_test::ListTest {
protected:
    // The roll-up adds the child's 1000 bytes to the root's own 3000, so the widest Size figure is
    // 3,000 and the widest Size* figure is 4,000.
    ColumnLayout() {
        view_test::BuildResult(result,
                               Dir{"", 2, 3000, {Dir{"a-very-long-directory-name", 1, 1000, {}}}});
    }
};

TEST_F(ColumnLayout, MeasuredWidthsWithAGapLeftOfEveryNumberColumn) {
    // Three quarters of 799 lies beyond the 387 pixels the columns need, so nothing is cut. The
    // gap is 7: Files ends at 196 + 7 + 5 x 8 = 243, and Size at 298 + 7 + 5 x 7 = 340.
    LayOut(799);
    // Name: the indented child (26 x 7 + 14); Files and Files* and Size*: their bold titles;
    // Size: "3,000".
    EXPECT_EQ(layout.Geometry().Col, (std::array<std::int32_t, 6>{0, 196, 243, 298, 340, 387}));
    EXPECT_TRUE(layout.Geometry().GraphVisible);
}

TEST_F(ColumnLayout, GraphStartsAtThreeQuartersOnlyTheNameColumnGivesWay) {
    // Three quarters of 400 is 300, so the name column gives up the 87 pixels from 387 to 300 and
    // shrinks from 196 to 109.
    LayOut(400);
    EXPECT_EQ(layout.Geometry().Col, (std::array<std::int32_t, 6>{0, 109, 156, 211, 253, 300}));
    EXPECT_TRUE(layout.Geometry().GraphVisible);
}

TEST_F(ColumnLayout, NarrowWindowKeepsTheNameMinimumAndHidesTheGraph) {
    LayOut(200);
    // (2 x MaxLevel 2 + 6) x 7 = 70 for the names; the graph would start beyond the edge.
    EXPECT_EQ(layout.Geometry().Col, (std::array<std::int32_t, 6>{0, 70, 117, 172, 214, 261}));
    EXPECT_FALSE(layout.Geometry().GraphVisible);
}

TEST_F(ListLayoutTest, NameMinimumWithMaxLevelOneIsEightCharacters) {
    view_test::BuildResult(result, Dir{"", 2, 3000, {}});
    // The root is the deepest level here. The number columns and their gaps take 191 pixels, so
    // the last edge falls at 56 + 191 = 247.
    LayOut(200);
    EXPECT_EQ(layout.Geometry().Col[1], 8 * 7);
    EXPECT_EQ(layout.Geometry().Col[5], 247);
}

TEST_F(ListLayoutTest, NameMinimumNeverExceedsTheMeasuredWidth) {
    // Measured 70 ("Free Space"), minimum (2 x 3 + 6) x 7 = 84: the name column keeps 70.
    view_test::BuildResult(result, Dir{"", 1, 10, {Dir{"a", 1, 10, {Dir{"b", 1, 10, {}}}}}});
    LayOut(100);
    EXPECT_EQ(layout.Geometry().Col[1], 70);
}

TEST_F(ListLayoutTest, ResultPathIsMeasuredAsItIs) {
    view_test::BuildResult(result, Dir{"", 1, 10, {}}, "/home/someone/Projects/");  // 23 characters
    // The window is wide enough to leave the name column uncut, and the root's path gets no
    // indent.
    LayOut(2000);
    EXPECT_EQ(layout.Geometry().Col[1], 23 * 7);
}

TEST_F(ListLayoutTest, FilteredOutRecordsAreNotMeasured) {
    // Set before BuildResult, because the roll-up marks the listed rows. If it were listed, the
    // 23-character name would need 23 x 7 + 14 = 175 pixels; without it "Free Space" is the widest
    // at 70.
    testing_support::SetFilter(result, tally::SizeValue::Narrow(500));
    view_test::BuildResult(
        result,
        Dir{"", 1, 1000, {Dir{"tiny-but-very-long-name", 1, 10, {}}, Dir{"big", 1, 900, {}}}});
    LayOut(2000);
    EXPECT_EQ(layout.Geometry().Col[1], 70);
}

TEST_F(ListLayoutTest, EmptyRangeHidesTheGraphWithAStepOfOne) {
    view_test::BuildResult(result, Dir{"", 0, 0, {}});
    // At this width the graph has room in the first ColumnLayout test, so here it is the range
    // that hides it.
    LayOut(799);
    EXPECT_FALSE(layout.Geometry().GraphVisible);
    EXPECT_EQ(layout.Geometry().ScaleStep, tally::kSizeOne);
    EXPECT_EQ(layout.Geometry().ZeroX, layout.Geometry().Col[5] + 1);
}

// The column widths by measuring every figure of every listed row, in the canvas's figure
// font: what the layout must give, however it gets there.
std::array<std::int32_t, 6> EveryFigureMeasured(view::ListLayout& layout, platform::Canvas& c,
                                                std::int32_t gap) {
    std::array<std::int32_t, 6> col{};
    layout.MeasureColumns(c, gap, col);  // the titles, names and the free space as it does
    // Turns right edges into bare widths, as in 387 - 340 - 7 = 40. It runs downwards because
    // col[k - 1] must still be an edge when it is subtracted.
    for (int k = 5; k >= 2; --k) col[k] -= col[k - 1] + gap;
    layout.SetFontWeight(c, true);
    tally::ForEachListedRow(layout.Result(), [&](const tally::TDirRecord& r) {
        const view::DisplayUnits& u = layout.Units();
        // The widths start from the layout's own and can only grow, so a difference in the test
        // means that some figure is wider than its column.
        auto widen = [&](int k, const std::string& text) {
            col[k] = std::max(col[k], c.TextWidth(text));
        };
        widen(2, view::FormatSize(u, tally::SizeValue::FromInt32(r.OwnFiles), false));
        widen(3, view::FormatSize(u, tally::SizeValue::FromInt32(r.TotalFiles), false));
        widen(4, view::FormatSize(u, r.OwnSize, true));
        widen(5, view::FormatSize(u, r.TotalSize, true));
    });
    // Back to edges, upwards this time, since each one builds on the finished edge to its left:
    // 243 + 7 + 48 = 298.
    for (int k = 2; k <= 5; ++k) col[k] = col[k - 1] + gap + col[k];
    return col;
}

Dir RandomSizes(std::mt19937_64& rng, int depth, bool signs) {
    Dir d;
    d.Name = std::to_string(rng() % 100);
    // A power of two from 1 to 2^47, so that the sizes differ widely in their number of digits.
    const auto scale = static_cast<long double>(1ULL << (rng() % 48));
    d.OwnSize = static_cast<long double>(rng() % 1000) * scale;
    if (signs && rng() % 2) d.OwnSize = -d.OwnSize;
    d.OwnFiles = static_cast<std::int32_t>(rng() % 100000) - (signs ? 50000 : 0);
    // The limit is drawn anew on each pass and is at most 3, so a directory gets no more than 3
    // children. At depth 0 the recursion ends without a draw.
    for (int i = 0; depth > 0 && i < static_cast<int>(rng() % 4); ++i)
        d.Children.push_back(RandomSizes(rng, depth - 1, signs));
    return d;
}

TEST_F(ListLayoutTest, ColumnsAreAsWideAsTheWidestFigureOfEveryRow) {
    QImage image(10, 10, QImage::Format_RGB32);
    platform::QtCanvas qt(&image);
    qt.SetFont(platform::CanvasFontFrom(platform::SystemFont(QStringLiteral("Arial"), 13)));
    // The fixed seed gives the same trees on every run, so the tree number in a failure message
    // can be looked up again.
    std::mt19937_64 rng(5);
    for (int tree = 0; tree < 60; ++tree) {
        view_test::BuildResult(result, RandomSizes(rng, 4, tree % 2 == 1));
        testing_support::SetFilter(result, {}, tree % 2 == 1);  // changes may be negative
        // The pairs of arguments repeat after 12 trees, so the 60 trees go through each pair five
        // times.
        layout.SetUnits(view::UnitsFromGroups(tree % 4, tree % 3, regional.Separators()));
        for (platform::Canvas* c :
             {static_cast<platform::Canvas*>(&canvas), static_cast<platform::Canvas*>(&qt)}) {
            // With digits of one width, a figure's width depends on how many digits it has and not
            // on which ones.
            ASSERT_TRUE(c->DigitsTabular());
            // Both canvases share the one layout, so the weight is noted again before each is
            // measured.
            layout.NoteFontWeight(*c);
            std::array<std::int32_t, 6> col{};
            layout.MeasureColumns(*c, 7, col);
            EXPECT_EQ(col, EveryFigureMeasured(layout, *c, 7)) << tree;
        }
    }
}

}  // namespace
