#pragma once
// The results list: a table drawn on a canvas, with a header row (column titles and the
// graph scale), one row per listed directory (its name indented by level with connector
// lines, four right-aligned figures and a two-colour bar), a blank row and the free-space
// row. The same code draws the results window and the printed page: the owner sets the
// geometry (canvas, right edge, top offset, page bottom, first row) and runs a drawing
// pass; the printed report draws with a copy of the window's layout.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/canvas.h"
#include "tally/dir_table.h"
#include "view/bar_colors.h"
#include "view/text/display_units.h"

namespace tally {
class ListedRows;
}

namespace view {

// Level of the free-space pseudo-row.
inline constexpr std::int16_t kFreeSpaceLevel = -99;

// The free-space row's figure: "unknown" where the drive could not be asked (-1), else the
// size in units.
std::string FreeSpaceText(const DisplayUnits& units, tally::SizeValue free);

// Where and how one drawing of the list goes, in pixels of the canvas it is drawn on. The
// layout fills the metrics, the columns and the scale; its owner reads the geometry and sets
// it whole.
struct ListGeometry {
    bool FontIsBold = false;  // the directory font's own weight
    std::int32_t AvgCharWidth = 0;
    std::int32_t RowHeight = 0;
    std::int32_t TextOffset = 0;  // from the top of a row to the top of its text
    std::int32_t ExtLeading = 0;
    // Col[0] = 0 is the left edge of the name column, Col[1] its right edge; Col[2..5]
    // are the right edges of Files, Files*, Size and Size*; Col[5] is the graph's left edge.
    std::array<std::int32_t, 6> Col{};
    std::int32_t RightEdge = 0;
    std::int32_t TopOffset = 0;  // top of the header row
    std::int32_t FirstRowY = 0;  // TopOffset + RowHeight
    std::int32_t PageBottom = 0;
    bool GraphVisible = false;
    tally::SizeValue ScaleStep;      // value between two scale labels; at least 1 once computed
    std::int16_t ScaleDecimals = 0;  // 0 or 1
    std::int32_t ZeroX = 0;
    std::string PrintTitle;  // UTF-8; drawn above the header when TopOffset > 0 (paper)
};

// The connector bookkeeping of one drawing pass: made when the pass starts and dropped
// when it ends.
struct RowPass {
    std::int32_t TopRow = 0;  // the first row drawn at FirstRowY
    std::int32_t RowCounter = -1;
    std::int32_t PrevLevel = -1;
    std::vector<std::int32_t> LastRowAtLevel;  // index Level and Level - 1
};

class ListLayout {
public:
    explicit ListLayout(const tally::DirectoryResult& result) : result_(result) {}

    // Borrowed; the main window owns it.
    const tally::DirectoryResult& Result() const { return result_; }

    const ListGeometry& Geometry() const { return geometry_; }
    void SetGeometry(const ListGeometry& geometry) { geometry_ = geometry; }
    const DisplayUnits& Units() const { return units_; }
    void SetUnits(const DisplayUnits& units) { units_ = units; }
    // The graph's range; Rescale() brings the scale to a new one.
    tally::SizeValue RangeMin() const { return rangeMin_; }
    tally::SizeValue RangeMax() const { return rangeMax_; }
    void SetRange(tally::SizeValue min, tally::SizeValue max) {
        rangeMin_ = min;
        rangeMax_ = max;
    }
    const BarColors& Colors() const { return colors_; }
    void SetColors(const BarColors& colors) { colors_ = colors; }

    std::int32_t GraphLeft() const { return geometry_.Col[5]; }

    // Font state (list_layout.cpp).
    int TextWidth(platform::Canvas& canvas, std::string_view text) const {
        return canvas.TextWidth(text);
    }
    // FontIsBold := the canvas font's weight; called after the directory font is put on a canvas.
    void NoteFontWeight(platform::Canvas& canvas);
    // normal: the directory font's own weight; otherwise the contrasting one (headers).
    void SetFontWeight(platform::Canvas& canvas, bool normal) const;

    // Layout (list_layout.cpp).
    void SetLayoutFromMetrics(const platform::TextMetrics& metrics);
    // Col[1] := the name column's width, Col[2..5] := the right edges of the number
    // columns, from the widths of every text the listing shows; gap: AvgCharWidth.
    void MeasureColumns(platform::Canvas& canvas, std::int32_t gap,
                        std::array<std::int32_t, 6>& col) const;
    // The columns for the present RightEdge, then GraphVisible and the scale, measured on
    // canvas (in the directory font; left in the header weight).
    void LayoutColumns(platform::Canvas& canvas);
    // GraphVisible and the scale for the present columns and range, measured on canvas.
    void Rescale(platform::Canvas& canvas);

    // Drawing (list_drawing.cpp), each on the canvas it is given, which the geometry was
    // measured on.
    // One pass: rows from topRow, then the header; the geometry must be filled.
    void DrawingPass(platform::Canvas& canvas, std::int32_t topRow) const;
    // The same pass for a page at topRow, with rows taking up where the page before ended
    // (at row topRow of the listedRows); rows is left at the next page's first row. Linear
    // in the rows of the page and the depth of the tree, not in the rows before or after it.
    void DrawPage(platform::Canvas& canvas, tally::ListedRows& rows, std::int32_t listedRows,
                  std::int32_t topRow) const;
    // The parts of a pass: its start (pen, brush and font weight too), one row after the
    // other, and at the end the blank row, the free-space row, the rules, the title on
    // paper, the column titles and the scale.
    RowPass StartPass(platform::Canvas& canvas, std::int32_t topRow) const;
    void DrawRow(platform::Canvas& canvas, RowPass& pass, const tally::TDirRecord& r) const;
    void DrawHeader(platform::Canvas& canvas, RowPass& pass) const;

    // Graph (graph.cpp).
    // x of a value, clipped: GraphLeft below the range, RightEdge + 100 above it.
    std::int32_t ValueToX(tally::Extended value) const;
    // Labels, ticks and the zero line in the header row.
    void DrawScale(platform::Canvas& canvas) const;
    // The bar of a row between rowTop and rowBottom.
    void DrawBar(platform::Canvas& canvas, const tally::TDirRecord& r, std::int32_t rowTop,
                 std::int32_t rowBottom) const;

private:
    // GraphVisible := room for the graph and a range that is not empty.
    void EvaluateGraphVisible();
    // ScaleStep, ScaleDecimals and ZeroX for the range, the graph area and the header font;
    // leaves the canvas font in the header weight.
    void ComputeScale(platform::Canvas& canvas);
    void ComputeZeroX();
    void DrawColumnRule(platform::Canvas& canvas, std::int32_t x) const;
    // false: the connector would start below the page, so the row is only noted.
    bool DrawConnector(platform::Canvas& canvas, RowPass& pass, const tally::TDirRecord& r,
                       std::int32_t rowTop) const;
    void DrawFigures(platform::Canvas& canvas, const tally::TDirRecord& r, std::int32_t rowTop,
                     std::int32_t rowBottom, bool freeSpace) const;
    static void NoteRow(RowPass& pass, const tally::TDirRecord& r);
    void DrawTick(platform::Canvas& canvas, std::int32_t x) const;
    void DrawScaleSide(platform::Canvas& canvas, bool positive) const;

    const tally::DirectoryResult& result_;
    ListGeometry geometry_;
    DisplayUnits units_;
    tally::SizeValue rangeMin_;
    tally::SizeValue rangeMax_;
    BarColors colors_;
};

}  // namespace view
