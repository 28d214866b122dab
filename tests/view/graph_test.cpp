// The graph: the scale step and its units, label texts, label and tick placement on both
// sides of zero, the zero line, and bars with their clipping.
#include "view/graph.h"

#include "list_test_support.h"

namespace {

using tally::Extended;
using tally::SizeValue;
constexpr Extended kMega = 1048576;

TEST(ScaleStep, SimpleStepsByLeadingDigit) {
    // The step lies above the raw value: leading digit 1 leads to 2, 2 and 4 to 5, 5 and 9 to 10
    // (200 gives 500, 500 gives 1000). 9.6 gives 20, which fits a digit taken after rounding to
    // 10.
    const struct {
        Extended raw, simple;
    } cases[] = {{1, 2},      {137, 200}, {200, 500},   {460, 500},
                 {500, 1000}, {9.6L, 20}, {99.3L, 100}, {1655629, 2000000}};
    for (const auto& c : cases)
        EXPECT_EQ(view::SimpleStep(c.raw), c.simple) << static_cast<double>(c.raw);
}

TEST(ScaleStep, StepsAboveAThousandBecomePowersOf1024) {
    // Factors of 1000 are replaced by 1024 and the simple number is kept: 500000 is 500 x 1000 and
    // becomes 500 x 1024 = 512000. 1000 itself stays as it is, with unit 1.
    const struct {
        Extended step, binary, unit;
    } cases[] = {{1000, 1000, 1},
                 {2000, 2048, 1024},
                 {500000, 512000, 1024},
                 {2000000, 2 * kMega, kMega},
                 {5000000000.0L, 5 * 1024 * kMega, 1024 * kMega}};
    for (const auto& c : cases) {
        Extended unit = 0;
        EXPECT_EQ(view::BinaryStep(c.step, unit), c.binary) << static_cast<double>(c.step);
        EXPECT_EQ(unit, c.unit);
    }
}

class Graph : public view_test::ListTest {
protected:
    // A graph area from graphLeft to rightEdge under a header row at the top.
    void Area(std::int32_t graphLeft, std::int32_t rightEdge, Extended min, Extended max) {
        {
            view::ListGeometry g = layout.Geometry();
            g.Col = {0, 10, 20, 30, 40, graphLeft};
            g.RightEdge = rightEdge;
            g.TopOffset = 0;
            g.FirstRowY = g.RowHeight;
            g.PageBottom = 599;
            layout.SetGeometry(g);
        }
        layout.SetRange(SizeValue::Narrow(min), SizeValue::Narrow(max));
        layout.Rescale(canvas);
    }
    void DrawScale() {
        canvas.ClearRecord();
        layout.DrawScale(canvas);
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (const auto& t : canvas.Texts) out.push_back(t.Text);
        return out;
    }
    // x of every tick: a line up the lowest quarter of the header row.
    std::vector<int> Ticks() const {
        std::vector<int> out;
        for (const auto& l : canvas.Lines)
            if (l.Y1 == 16 && l.Y2 == 12 && l.X1 == l.X2) out.push_back(l.X1);
        return out;
    }
    std::vector<std::tuple<int, int, QColor>> Bars(Extended own, Extended total) {
        tally::TDirRecord r{};
        r.OwnSize = SizeValue::Narrow(own);
        r.TotalSize = SizeValue::Narrow(total);
        canvas.ClearRecord();
        layout.DrawBar(canvas, r, 16, 32);
        std::vector<std::tuple<int, int, QColor>> out;
        for (const auto& b : canvas.Rectangles) out.emplace_back(b.Left, b.Right, b.Brush);
        return out;
    }
};

TEST_F(Graph, TenMillionBytesOnThreeHundredPixels) {
    canvas.Widths[" -500M "] = 50;
    // The raw step is the width of the sample label in bytes: 50 x 10000000 / 302 = 1655629, which
    // gives the simple step 2000000 and so 2M. The scale spans 299 pixels from 401; 8M is 250.8 of
    // them, cut to 250, at 651. 10M is 10485760 and lies beyond the range.
    Area(400, 700, 0, 10000000);
    EXPECT_EQ(layout.Geometry().ScaleStep.Widen(), 2 * kMega);
    EXPECT_EQ(layout.Geometry().ScaleDecimals, 0);
    EXPECT_EQ(layout.Geometry().ZeroX, 401);
    DrawScale();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"2M", "4M", "6M", "8M"}));
    EXPECT_EQ(Ticks(), (std::vector<int>{463, 526, 589, 651}));
    const auto& first = canvas.Texts[0];
    EXPECT_EQ(first.X, 463);
    EXPECT_EQ(first.Align, platform::TA_CENTER);
    EXPECT_EQ(first.Options, platform::ETO_CLIPPED);
    EXPECT_EQ(first.Rect, (platform::CanvasRect{401, 0, 700, 16}));
    EXPECT_TRUE(first.Font.Bold);
}

// The last label, whose middle is at its tick, would run past the right edge: it ends at
// the edge instead, in full, as long as it keeps clear of the label before it.
TEST_F(Graph, TheLastLabelEndsAtTheRightEdgeInsteadOfRunningPastIt) {
    canvas.Widths[" -500M "] = 50;
    Area(400, 700, 0, 10600000);  // the tick of 10M (binary) 4 pixels left of the edge
    DrawScale();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"2M", "4M", "6M", "8M", "10M"}));
    EXPECT_EQ(Ticks().back(), 696);
    const auto& last = canvas.Texts.back();
    EXPECT_EQ(last.X, 700);
    EXPECT_EQ(last.Align, platform::TA_RIGHT);
    EXPECT_EQ(canvas.Texts[3].Align, platform::TA_CENTER);
}

TEST_F(Graph, FourDigitBytesAreShownAsTenthsOfTheNextUnit) {
    canvas.Widths[" -500M "] = 60;
    // The simple step 200 becomes 0.2K = 204.8 bytes, so that labels above 1000 need no four
    // digits. 4.8K is 4915 and fits in the range; 5.0K is 5120 and does not.
    Area(100, 2598, 0, 5000);  // raw step 60 x 5000 / 2500 = 120
    EXPECT_EQ(layout.Geometry().ScaleStep, SizeValue::Narrow(204.8L));
    EXPECT_EQ(layout.Geometry().ScaleDecimals, 1);
    DrawScale();
    std::vector<std::string> expected;
    for (int k = 2; k <= 48; k += 2)
        expected.push_back(std::to_string(k / 10) + "." + std::to_string(k % 10) + "K");
    EXPECT_EQ(Labels(), expected);  // 0.2K, 0.4K ... 1.0K, 1.2K ... 4.8K, none at 0
}

TEST_F(Graph, ASimpleStepBelowATenthIsRaisedToIt) {
    canvas.Widths[" -500M "] = 60;
    // A tenth of 1K is 102.4 bytes, just above the simple step, and labels with one decimal cannot
    // show less.
    Area(100, 2098, 0, 3310);  // raw step 60 x 3310 / 2000 = 99.3, simple step 100
    EXPECT_EQ(layout.Geometry().ScaleStep, SizeValue::Narrow(102.4L));
    EXPECT_EQ(layout.Geometry().ScaleDecimals, 1);
}

TEST_F(Graph, ComparisonRangeHasAZeroLineAndNegativeLabels) {
    Area(100, 900, -3 * kMega, 5 * kMega);
    EXPECT_EQ(layout.Geometry().ScaleStep.Widen(), kMega);
    // Zero lies three eighths into the range: 101 + 3/8 x 799 = 400.6, cut to 400. A step is
    // 99.875 pixels, cut towards zero on both sides, so 1M is at 499 and -1M at 301.
    EXPECT_EQ(layout.Geometry().ZeroX, 400);
    DrawScale();
    // The scale is drawn upwards from zero first, then zero, then downwards, and the zero line
    // comes last.
    EXPECT_EQ(Labels(),
              (std::vector<std::string>{"1M", "2M", "3M", "4M", "5M", "0", "-1M", "-2M"}));
    // -3M would reach the left edge: its tick ends the scale without a label.
    EXPECT_EQ(Ticks(), (std::vector<int>{499, 599, 699, 799, 899, 400, 301, 201, 101}));
    const auto& zeroLine = canvas.Lines.back();
    EXPECT_EQ(std::tie(zeroLine.X1, zeroLine.Y1, zeroLine.X2, zeroLine.Y2),
              std::make_tuple(400, 16, 400, 599));
    // A decrease: both parts left of the zero line.
    EXPECT_EQ(Bars(-1 * kMega, -2 * kMega),
              (std::vector<std::tuple<int, int, QColor>>{{400, 301, layout.Colors().Dir},
                                                         {301, 201, layout.Colors().SubDir}}));
}

TEST_F(Graph, UserRangeClipsBarsAndSkipsLabelsBelowIt) {
    Area(100, 900, kMega, 2 * kMega);
    EXPECT_EQ(layout.Geometry().ScaleDecimals, 1);
    const QColor own = layout.Colors().Dir, sub = layout.Colors().SubDir;
    using Bar = std::vector<std::tuple<int, int, QColor>>;
    // Zero is left of this range, so bars start at the graph's edge. A value below the range gives
    // a bar of no width, not one reaching into the columns.
    EXPECT_EQ(Bars(kMega / 2, kMega / 2), (Bar{{100, 100, own}}));  // collapsed at the left edge
    EXPECT_EQ(Bars(3 * kMega, 3 * kMega),
              (Bar{{100, 1000, own}}));  // 100 pixels past the right edge
    EXPECT_EQ(Bars(1.5L * kMega, 3 * kMega), (Bar{{100, 500, own}, {500, 1000, sub}}));
    DrawScale();
    const std::vector<std::string> labels = Labels();
    ASSERT_GE(labels.size(), 3u);
    // The label 1.0M would be centred on the left edge and cross it, so the scale starts at 1.1M.
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 3),
              (std::vector<std::string>{"1.1M", "1.2M", "1.3M"}));
    for (const auto& t : canvas.Texts) EXPECT_GT(t.X - canvas.TextWidth(t.Text) / 2, 100) << t.Text;
    for (const int x : Ticks()) EXPECT_GT(x, 100);
}

TEST_F(Graph, StepsThatFormatAlikeGetOneLabelAndOneTick) {
    Area(100, 900, 0, 10000);
    {
        // Set after Area, because Rescale would replace the step. With 700 and no decimals,
        // neighbouring steps can round to one text: 2800 is 2.7K and 3500 is 3.4K, both 3K. Of 14
        // steps up to 9800, 11 remain.
        view::ListGeometry g = layout.Geometry();
        g.ScaleStep = SizeValue::Narrow(700);
        g.ScaleDecimals = 0;
        layout.SetGeometry(g);
    }
    DrawScale();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"700", "1K", "2K", "3K", "4K", "5K", "6K", "7K",
                                                  "8K", "9K", "10K"}));
    // 3500, 5600 and 8400 repeat the label before them.
    const int skipped[] = {layout.ValueToX(3500), layout.ValueToX(5600), layout.ValueToX(8400)};
    const std::vector<int> ticks = Ticks();
    EXPECT_EQ(ticks.size(), 11u);
    for (const int x : skipped) EXPECT_EQ(std::count(ticks.begin(), ticks.end(), x), 0);
}

TEST_F(Graph, NothingOfTheGraphWithoutRoomOrRange) {
    // A range without width leaves nothing to scale by, so the graph is hidden and no scale or bar
    // is drawn.
    Area(100, 900, 5000, 5000);
    EXPECT_FALSE(layout.Geometry().GraphVisible);
    EXPECT_EQ(layout.Geometry().ZeroX, 101);
    DrawScale();
    EXPECT_TRUE(canvas.Texts.empty() && canvas.Lines.empty());
    EXPECT_TRUE(Bars(100, 200).empty());
    Area(950, 900, 0, 5000);  // the graph pushed out of the window
    EXPECT_FALSE(layout.Geometry().GraphVisible);
    // With no room the step falls back to one and not to zero.
    EXPECT_EQ(layout.Geometry().ScaleStep, tally::kSizeOne);
}

TEST_F(Graph, AStepBeyondTheLargestSizeValueIsHeldAtIt) {
    // The largest ranges on a graph a few pixels wide ask for a step no size value holds.
    Area(100, 101, -1.7e38L, 1.7e38L);
    EXPECT_TRUE(layout.Geometry().GraphVisible);
    EXPECT_GT(layout.Geometry().ScaleStep.Widen(), 1.7e38L);
    DrawScale();
    EXPECT_TRUE(Labels().empty());
    EXPECT_EQ(Ticks(), (std::vector<int>{101}));  // at the zero line, which is drawn
    ASSERT_FALSE(canvas.Lines.empty());
    EXPECT_EQ(canvas.Lines.back().X1, 101);
}

TEST(ScaleLabel, Texts) {
    const view::NumberSeparators point;
    bool belowOne = false;
    const struct {
        Extended value;
        const char* text;
    } plain[] = {{2048, "2K"}, {512000, "500K"}, {3 * kMega, "3M"}, {700, "700"}, {-2048, "-2K"}};
    for (const auto& c : plain)
        EXPECT_EQ(view::FormatScaleLabel(c.value, 0, point, belowOne), c.text);
    belowOne = true;
    EXPECT_EQ(view::FormatScaleLabel(0, 1, point, belowOne), "0.0");
    EXPECT_EQ(view::FormatScaleLabel(102.4L, 1, point, belowOne), "0.1K");
    EXPECT_EQ(view::FormatScaleLabel(-0.2L * kMega, 1, point, belowOne), "-0.2M");
    EXPECT_TRUE(belowOne);
    EXPECT_EQ(view::FormatScaleLabel(1024, 1, point, belowOne), "1.0K");
    EXPECT_FALSE(belowOne);
    EXPECT_EQ(view::FormatScaleLabel(1126.4L, 1, point, belowOne), "1.1K");
    EXPECT_EQ(view::FormatScaleLabel(0.2L * kMega, 1, point, belowOne), "204.8K");
}

}  // namespace
