/*
 * Draws one page of text rows: a title, then two lists one below the other, until the space runs
 * out. DrawFactsPage sets up a PageLines, whose vertical position is shared by everything written
 * through it, and hands it to DrawList for either list. DrawList gets a table from the view,
 * measures its columns and writes name, headings and rows. A false from PageLines::Line means the
 * page is full and travels up, so that nothing more is tried.
 */
#include "print/facts_page.h"

#include <algorithm>

#include "view/facts_table.h"

namespace print {

namespace {

// Writes the lines of a page from the top down, until it is full.
class PageLines {
public:
    PageLines(platform::Canvas& canvas, const view::ListLayout& layout, std::int32_t bottom)
        : canvas_(canvas), layout_(layout), box_(canvas.ClipBox()), bottom_(bottom) {
        y_ = box_.Top;
    }
    // One line of cells: each ends at (figures) or starts at (the last) its column's x.
    bool Line(const std::vector<std::string>& cells, const std::vector<int>& rightEdges,
              bool bold) {
        const std::int32_t height = layout_.Geometry().RowHeight;
        // A row must fit whole. With bottom_ 100 and height 20, a row at 80 is drawn and one at 81
        // is refused, leaving y_ as it was.
        if (y_ + height > bottom_) return false;
        layout_.SetFontWeight(canvas_, !bold);
        const platform::CanvasRect clip{box_.Left, y_, box_.Right, y_ + height};
        for (std::size_t k = 0; k < cells.size(); ++k) {
            // A single cell counts as the last, so titles start at the x given.
            const bool last = k + 1 == cells.size();
            canvas_.SetTextAlign((last ? platform::TA_LEFT : platform::TA_RIGHT) |
                                 platform::TA_TOP);
            canvas_.ExtTextOut(rightEdges[k], y_ + layout_.Geometry().TextOffset,
                               platform::ETO_CLIPPED, clip, cells[k]);
        }
        y_ += height;
        return true;
    }
    void Gap() { y_ += layout_.Geometry().RowHeight; }

private:
    platform::Canvas& canvas_;
    const view::ListLayout& layout_;
    const platform::CanvasRect box_;
    const std::int32_t bottom_;
    std::int32_t y_ = 0;
};

// The x where each column's text ends (the last: where it begins), from the widest text.
std::vector<int> Columns(platform::Canvas& canvas, const view::FactsTable& t, int left, int gap) {
    // With left 10, gap 8 and widest texts of 30 and 50, three columns give 48, 106 and 114. The
    // last column is not measured, as nothing stands to its right.
    std::vector<int> edges;
    int x = left;
    for (std::size_t k = 0; k < t.Heads.size(); ++k) {
        if (k + 1 == t.Heads.size()) {
            edges.push_back(x + gap);
            break;
        }
        int widest = canvas.TextWidth(t.Heads[k]);
        for (const auto& row : t.Rows) widest = std::max(widest, canvas.TextWidth(row[k]));
        x += gap + widest;
        edges.push_back(x);
    }
    return edges;
}

bool DrawList(PageLines& lines, platform::Canvas& canvas, const view::ListLayout& layout,
              view::FactsList list, const char* name) {
    const view::FactsTable t = view::MakeFactsTable(layout.Result(), list, layout.Units());
    // An unknown list takes no space and does not count as a full page, so the caller goes on to
    // the next.
    if (!t.Known) return true;
    const int left = canvas.ClipBox().Left;
    if (!lines.Line({name}, {left}, true)) return false;
    const std::vector<int> edges = Columns(canvas, t, left, 2 * layout.Geometry().AvgCharWidth);
    if (!lines.Line(t.Heads, edges, true)) return false;
    for (const auto& row : t.Rows)
        if (!lines.Line(row, edges, false)) return false;
    lines.Gap();
    return true;
}

}  // namespace

void DrawFactsPage(const view::ListLayout& layout, platform::Canvas& canvas,
                   const std::string& title) {
    const platform::CanvasRect box = canvas.ClipBox();
    PageLines lines(canvas, layout, box.Bottom - 2 * layout.Geometry().RowHeight);
    const bool comparison = layout.Result().Filter().CompareMode;
    lines.Line({title}, {box.Left}, true);
    lines.Gap();
    if (DrawList(lines, canvas, layout, view::FactsList::LargestFiles,
                 comparison ? "Largest Files: What Changed" : "Largest Files"))
        DrawList(lines, canvas, layout, view::FactsList::Owners,
                 comparison ? "Owners: What Changed" : "Owners");
}

}  // namespace print
