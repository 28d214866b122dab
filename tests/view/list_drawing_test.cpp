// Drawing the list: row texts and their cells, the free-space row, the rules, connector
// lines and their bookkeeping across TopRow and PageBottom.
#include <random>
#include <set>
#include <sstream>

#include "list_test_support.h"
#include "tally/row_walk.h"

namespace {

using platform::ETO_CLIPPED;
using platform::ETO_OPAQUE;
using platform::TA_CENTER;
using platform::TA_LEFT;
using platform::TA_RIGHT;
using view_test::Dir;

struct Line {
    int X1, Y1, X2, Y2;
    friend bool operator==(const Line&, const Line&) = default;
};

std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "(" << l.X1 << "," << l.Y1 << ")-(" << l.X2 << "," << l.Y2 << ")";
}

class ListDrawing : public view_test::ListTest {
protected:
    // A drawing pass that goes through every row, before and after the page too.
    // Returns the pass's bookkeeping as it ended.
    view::RowPass WholePass(std::int32_t topRow) {
        view::RowPass pass = layout.StartPass(canvas, topRow);
        tally::ForEachListedRow(
            result, [&](const tally::TDirRecord& r) { layout.DrawRow(canvas, pass, r); });
        layout.DrawHeader(canvas, pass);
        return pass;
    }
    // Lines left of the name column's right edge: the connectors.
    std::vector<Line> Connectors() const {
        std::vector<Line> out;
        for (const auto& l : canvas.Lines)
            if (l.X1 < layout.Geometry().Col[1] && l.X2 <= layout.Geometry().Col[1])
                out.push_back({l.X1, l.Y1, l.X2, l.Y2});
        return out;
    }
};

TEST_F(ListDrawing, RootOnlyResult) {
    view_test::BuildResult(result, Dir{"", 2, 3000, {}}, "/data/", -4096);
    Draw(799, 599);
    // Size* is as wide as the free-space figure "-4,096".
    ASSERT_EQ(layout.Geometry().Col, (std::array<std::int32_t, 6>{0, 70, 117, 172, 214, 263}));

    // Row 0 at FirstRowY: the start path as it is, then the four figures right-aligned.
    const auto& rows = canvas.Texts;
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(rows[0].Text, "/data/");
    EXPECT_EQ(rows[0].X, 0);
    EXPECT_EQ(rows[0].Y, 16);
    EXPECT_EQ(rows[0].Align, TA_LEFT);
    EXPECT_EQ(rows[0].Options, ETO_CLIPPED | ETO_OPAQUE);
    EXPECT_EQ(rows[0].Rect, (platform::CanvasRect{0, 16, 70, 32}));
    EXPECT_FALSE(rows[0].Font.Bold);
    const struct {
        const char* text;
        int x, left;
    } figures[] = {{"2", 117, 70}, {"2", 172, 117}, {"3,000", 214, 172}, {"3,000", 263, 214}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[1 + i].Text, figures[i].text);
        EXPECT_EQ(rows[1 + i].X, figures[i].x);
        EXPECT_EQ(rows[1 + i].Align, TA_RIGHT);
        EXPECT_EQ(rows[1 + i].Rect, (platform::CanvasRect{figures[i].left, 16, figures[i].x, 32}));
    }
    // A blank row, then the free-space row: its name and Size* only, the figure clipped
    // from the name column's edge.
    EXPECT_EQ(TextsAt(32), std::vector<std::string>{});
    EXPECT_EQ(TextsAt(48), (std::vector<std::string>{"Free Space", "-4,096"}));
    const platform::RecordedText* free = FindText("-4,096");
    EXPECT_EQ(free->X, 263);
    EXPECT_EQ(free->Rect, (platform::CanvasRect{70, 48, 263, 64}));
    // Column titles in the contrasting weight, centred in their cells.
    const platform::RecordedText* files = FindText("Files*");
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->X, (117 + 172) / 2);
    EXPECT_EQ(files->Y, 0);
    EXPECT_EQ(files->Align, TA_CENTER);
    EXPECT_EQ(files->Rect, (platform::CanvasRect{117, 0, 172, 15}));
    EXPECT_TRUE(files->Font.Bold);
    EXPECT_EQ(FindText("Name")->Rect, (platform::CanvasRect{0, 0, 70, 15}));
    // Rules: under the header across the list, and every divider down to PageBottom.
    std::vector<Line> rules;
    for (const auto& l : canvas.Lines)
        if (l.Y2 == 599 || l.X2 == 799) rules.push_back({l.X1, l.Y1, l.X2, l.Y2});
    EXPECT_EQ(rules, (std::vector<Line>{{0, 16, 799, 16},
                                        {70, 0, 70, 599},
                                        {117, 0, 117, 599},
                                        {172, 0, 172, 599},
                                        {214, 0, 214, 599},
                                        {263, 0, 263, 599}}));
    EXPECT_TRUE(Connectors().empty());
    // One bar, for row 0 only.
    ASSERT_EQ(canvas.Rectangles.size(), 1u);
    const auto& bar = canvas.Rectangles[0];
    EXPECT_EQ(std::tie(bar.Left, bar.Top, bar.Right, bar.Bottom),
              std::make_tuple(264, 17, 799, 31));
    EXPECT_EQ(bar.Brush, layout.Colors().Dir);
    EXPECT_EQ(canvas.BrushColor(), QColor(Qt::white));
    EXPECT_FALSE(canvas.Font().Bold);
}

// A free space that the drive did not give (an export, a comparison with one) is said to
// be unknown, never shown as "-1".
TEST_F(ListDrawing, UnknownFreeSpaceIsSaidToBeUnknown) {
    view_test::BuildResult(result, Dir{"", 2, 3000, {}}, "/data/", -1);
    Draw(799, 599);
    EXPECT_EQ(TextsAt(48), (std::vector<std::string>{"Free Space", "unknown"}));
}

// A name is drawn as the treemap and the text listing show it: a control character, a
// byte that is not UTF-8, a mark that turns the text round and a backslash as an escape,
// so that "rtl\u202eevil" is not read as "rtllive" and "new\nline" not as "newline". The
// start path of the first row too; the column is wide enough for what is drawn.
TEST_F(ListDrawing, NamesAreDrawnSoThatNoneReadsAsAnother) {
    const struct {
        const char* name;
        const char* drawn;
    } cases[] = {
        {"rtl\u202e"
         "evil",
         "rtl\\u202eevil"},
        {"new\nline", "new\\x0aline"},
        {"tab\tname", "tab\\x09name"},
        {"caf\xe9", "caf\\xe9"},
        {"back\\slash", "back\\x5cslash"},
        {"caf\xc3\xa9 plain", "caf\xc3\xa9 plain"},
        {"trail ", "trail\\x20"},
    };
    std::vector<Dir> children;
    for (const auto& c : cases) children.push_back(Dir{c.name, 1, 10, {}});
    view_test::BuildResult(result, Dir{"", 0, 0, children}, "/data/new\nstart/");
    Draw(799, 599);
    EXPECT_EQ(TextsAt(16).front(), "/data/new\\x0astart/");
    int widest = 0;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].drawn);
        EXPECT_EQ(TextsAt(16 + 16 * static_cast<int>(k + 1)).front(), cases[k].drawn);
        widest = std::max(widest, canvas.TextWidth(cases[k].drawn));
    }
    EXPECT_GE(layout.Geometry().Col[1], widest + 2 * layout.Geometry().AvgCharWidth);
}

// In a comparison a directory only the later result holds is drawn "(new)", one only the
// earlier holds "(gone)", and the name column is wide enough for the mark.
TEST_F(ListDrawing, NewAndGoneDirectoriesOfAComparisonAreMarked) {
    view_test::BuildResult(
        result,
        Dir{"", 0, 0, {Dir{"grew", 1, 10, {}}, Dir{"made", 1, 20, {}}, Dir{"went", 0, -30, {}}}});
    result.EditRecord(2).Marks = tally::kMarkNew;
    result.EditRecord(3).Marks = tally::kMarkGone;
    Draw(799, 599);
    EXPECT_EQ(TextsAt(16 + 16 * 1).front(), "grew");
    EXPECT_EQ(TextsAt(16 + 16 * 2).front(), "made (new)");
    EXPECT_EQ(TextsAt(16 + 16 * 3).front(), "went (gone)");
    EXPECT_GE(layout.Geometry().Col[1],
              canvas.TextWidth("went (gone)") + 2 * layout.Geometry().AvgCharWidth);
}

// root
//   A          row 1
//     A1       row 2
//       A1x    row 3
//     A2       row 4
//   B          row 5
class TreeDrawing : public ListDrawing {
protected:
    TreeDrawing() {
        view_test::BuildResult(
            result, Dir{"",
                        1,
                        100,
                        {Dir{"A",
                             1,
                             100,
                             {Dir{"A1", 1, 100, {Dir{"A1x", 1, 100, {}}}}, Dir{"A2", 1, 100, {}}}},
                         Dir{"B", 1, 100, {}}}});
    }
};

TEST_F(TreeDrawing, ConnectorsFromTheParentsBottomOrThePreviousSiblingsMiddle) {
    Draw(799, 599);
    EXPECT_EQ(Connectors(), (std::vector<Line>{
                                {3, 32, 3, 40},
                                {3, 40, 17, 40},  // A: from row 0's bottom
                                {17, 48, 17, 56},
                                {17, 56, 31, 56},  // A1
                                {31, 64, 31, 72},
                                {31, 72, 45, 72},  // A1x
                                {17, 56, 17, 88},
                                {17, 88, 31, 88},  // A2: from A1's middle, past A1x
                                {3, 40, 3, 104},
                                {3, 104, 17, 104},  // B: from A's middle
                            }));
    // Names indented by level, cut at the name column.
    const platform::RecordedText* a1x = FindText("A1x");
    EXPECT_EQ(a1x->X, 42);
    EXPECT_EQ(a1x->Rect, (platform::CanvasRect{42, 64, layout.Geometry().Col[1], 80}));
}

TEST_F(TreeDrawing, RowsAboveTopRowAreCountedNotDrawn) {
    Draw(799, 599, 3);
    EXPECT_EQ(TextsAt(16)[0], "A1x");
    EXPECT_EQ(FindText("/data/"), nullptr);
    EXPECT_EQ(FindText("A1"), nullptr);
    // Lines of rows whose parent or previous sibling lies above start at FirstRowY.
    EXPECT_EQ(Connectors(), (std::vector<Line>{
                                {31, 16, 31, 24},
                                {31, 24, 45, 24},
                                {17, 16, 17, 40},
                                {17, 40, 31, 40},
                                {3, 16, 3, 56},
                                {3, 56, 17, 56},
                            }));
    // The free-space row is two places after B.
    EXPECT_EQ(FindText("Free Space")->Y, 16 + 4 * 16);
}

TEST_F(TreeDrawing, RowsAreCutAtPageBottom) {
    Draw(799, 85);
    // A2's middle lies below: its line ends at PageBottom + 1 without a tick; B's top lies
    // below: only the line passing down to it is drawn.
    const std::vector<Line> lines = Connectors();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6], (Line{17, 56, 17, 86}));
    EXPECT_EQ(lines[7], (Line{3, 40, 3, 86}));
    EXPECT_NE(FindText("A2"), nullptr);
    EXPECT_EQ(FindText("B"), nullptr);
    EXPECT_EQ(FindText("Free Space"), nullptr);
    std::set<int> barRows;
    for (const auto& bar : canvas.Rectangles) barRows.insert(bar.Top);
    EXPECT_EQ(barRows, (std::set<int>{17, 33, 49, 65, 81}));  // the bars of rows 0 to 4
}

TEST_F(TreeDrawing, ConnectorsBeyondTheNameColumnAreNotDrawn) {
    LayOut(799);
    view::ListGeometry g = layout.Geometry();
    g.Col[1] = 20;
    layout.SetGeometry(g);
    DrawLaidOut(599);
    // A1 (x 17) keeps its line, its tick cut at the column edge; A1x (x 31) has none.
    const std::vector<Line> lines = Connectors();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Line{17, 56, 20, 56}), 1);
    for (const Line& l : lines) EXPECT_NE(l.X1, 31);
    // A name indented past the edge gets an empty cell.
    const platform::RecordedText* a1x = FindText("A1x");
    EXPECT_GT(a1x->Rect.Left, a1x->Rect.Right);
}

TEST_F(TreeDrawing, DeeperThanMaxLevelStaysInsideTheBookkeeping) {
    // A table that understates its depth.
    const tally::SizeValue min = result.Header().GraphMin, max = result.Header().GraphMax;
    result.ResetShape();
    result.SetGraphRange(min, max);
    Draw(799, 599);
    EXPECT_EQ(Connectors().size(), 10u);
    EXPECT_GE(WholePass(0).LastRowAtLevel.size(), 5u);
}

// Everything a pass drew, in order, as text.
std::string Drawn(const platform::RecordingCanvas& c) {
    std::ostringstream out;
    for (const auto& t : c.Texts) {
        out << "T " << t.X << ' ' << t.Y << ' ' << t.Align << ' ' << t.Options << ' ' << t.Rect.Left
            << ' ' << t.Rect.Top << ' ' << t.Rect.Right << ' ' << t.Rect.Bottom << ' ' << t.Text
            << ' ' << t.Font.Bold << t.Font.Underline << ' ' << t.Background.name().toStdString()
            << '\n';
    }
    for (const auto& l : c.Lines) {
        out << "L " << l.X1 << ' ' << l.Y1 << ' ' << l.X2 << ' ' << l.Y2 << ' '
            << l.Pen.name().toStdString() << ' ' << l.Mode << '\n';
    }
    for (const auto& r : c.Rectangles) {
        out << "R " << r.Left << ' ' << r.Top << ' ' << r.Right << ' ' << r.Bottom << ' '
            << r.Brush.name().toStdString() << '\n';
    }
    return out.str();
}

Dir RandomTree(std::mt19937& rng, int depth) {
    Dir d;
    d.Name = std::to_string(rng() % 1000);
    d.OwnFiles = static_cast<std::int32_t>(rng() % 5);
    d.OwnSize = static_cast<long double>(rng() % 100000);
    const int children = depth > 0 ? static_cast<int>(rng() % 5) : 0;
    for (int i = 0; i < children; ++i) d.Children.push_back(RandomTree(rng, depth - 1 - rng() % 2));
    return d;
}

TEST_F(ListDrawing, APageTakingUpTheWalkDrawsWhatAWholePassDraws) {
    std::mt19937 rng(99);
    for (int tree = 0; tree < 40; ++tree) {
        view_test::BuildResult(result, RandomTree(rng, 2 + tree % 6));
        // Some results with a filter, so that rows are left out.
        testing_support::SetFilter(
            result,
            tally::SizeValue::Narrow(tree % 3 == 0 ? 0 : static_cast<long double>(rng() % 150000)));
        for (std::int32_t i = 0; i <= result.LastIndex(); ++i) result.EditRecord(i).Listed = 0;
        tally::ResetTotals(result);
        result.SetGraphRange({}, {});
        tally::RollUp(result);
        LayOut(799);
        const std::int32_t listed = tally::ListedCount(result);
        const std::int32_t total = listed + 2;
        for (const std::int32_t perPage : {1, 2, 3, 5, 8, 21}) {
            SCOPED_TRACE(std::to_string(tree) + " tree, " + std::to_string(perPage) + " a page");
            tally::ListedRows walk(result);
            for (std::int32_t rows = 0; rows < total; rows += perPage) {
                const bool last = rows + perPage >= total;
                const std::int32_t bottom =
                    layout.Geometry().FirstRowY +
                    (last ? total - rows : perPage) * layout.Geometry().RowHeight - 1;
                {
                    view::ListGeometry g = layout.Geometry();
                    g.PageBottom = bottom;
                    layout.SetGeometry(g);
                }
                canvas.ClearRecord();
                WholePass(rows);
                const std::string whole = Drawn(canvas);
                canvas.ClearRecord();
                layout.DrawPage(canvas, walk, listed, rows);
                ASSERT_EQ(Drawn(canvas), whole) << "page at row " << rows;
                canvas.ClearRecord();
                layout.DrawingPass(canvas, rows);  // the window's pass, from the first row
                ASSERT_EQ(Drawn(canvas), whole) << "window at row " << rows;
            }
        }
    }
}

}  // namespace
