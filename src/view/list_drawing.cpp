/*
 * Paints the results table onto a canvas, one page per pass. A pass walks the listed rows in
 * order, and a RowPass carries the running row number and the last row noted at each level, from
 * which the connector lines find their upper end. Rows must therefore reach DrawRow in listing
 * order. The header, column rules and free-space row come last, because the name and figure cells
 * are filled opaquely and would paint over rules drawn before them. The geometry is only read
 * here, so it has to be complete before a pass starts.
 */
#include <algorithm>

#include "platform/shown_bytes.h"
#include "tally/row_walk.h"
#include "view/list_layout.h"
#include "view/result_rows.h"

namespace view {

namespace {

// Stored as the name store keeps names: the length byte, then the bytes.
unsigned char kFreeSpaceName[] =
    "\x0A"
    "Free Space";

// Dresses the free space up as a record so that DrawRow can place it like a directory. The special
// Level keeps it away from the connectors, the bar and the row bookkeeping, and DrawFigures reads
// only TotalSize from it.
tally::TDirRecord FreeSpaceRecord(const tally::DirectoryResult& result) {
    tally::TDirRecord r{};
    r.Level = kFreeSpaceLevel;
    r.OwnFiles = r.TotalFiles = -1;
    r.OwnSize = tally::kSizeMinusOne;
    r.TotalSize = result.Header().FreeSpace;
    r.Name = {kFreeSpaceName};
    return r;
}

}  // namespace

// Only -1 counts as unknown; a full drive with 0 bytes free is still formatted as a size.
std::string FreeSpaceText(const DisplayUnits& units, tally::SizeValue free) {
    return free == tally::kSizeMinusOne ? std::string("unknown") : FormatSize(units, free, true);
}

RowPass ListLayout::StartPass(platform::Canvas& canvas, std::int32_t topRow) const {
    RowPass pass;
    pass.TopRow = topRow;
    // Zero stands for row 0 until a level is noted. On a later page this puts an unnoted parent
    // above the page, and DrawConnector then starts the line at the top of the row area.
    pass.LastRowAtLevel.assign(
        static_cast<std::size_t>(std::max<int>(result_.Header().MaxLevel, 1)) + 2, 0);
    canvas.SetPenColor(Qt::black);
    canvas.SetBrushColor(Qt::white);
    SetFontWeight(canvas, true);
    return pass;
}

// Takes linear time in the rows before topRow, since it steps over them one by one. Should topRow
// reach the end of the list, no directory row is drawn and only the closing rows and the header
// remain.
void ListLayout::DrawingPass(platform::Canvas& canvas, std::int32_t topRow) const {
    // The rows above topRow are neither drawn nor noted: passed over.
    tally::ListedRows rows(result_);
    std::int32_t passed = 0;
    while (passed < topRow && rows.Next()) ++passed;
    DrawPage(canvas, rows, tally::ListedCount(result_), topRow);
}

// The caller keeps rows and topRow in step: exactly topRow rows must already have been taken from
// rows, and listedRows must be the full count, because the result of Next() is dereferenced on the
// strength of that count.
void ListLayout::DrawPage(platform::Canvas& canvas, tally::ListedRows& rows,
                          std::int32_t listedRows, std::int32_t topRow) const {
    RowPass pass = StartPass(canvas, topRow);
    pass.RowCounter = topRow - 1;  // the rows before the page are not noted by a pass
    auto nextRowTop = [&] {
        return (pass.RowCounter + 1 - topRow) * geometry_.RowHeight + geometry_.FirstRowY;
    };
    // A row is drawn if its top is on the page, even when its lower part is cut off. With
    // RowHeight 16, FirstRowY 16 and PageBottom 100 the tops run 16, 32 ... 96, so six rows are
    // taken and the one at 112 is left.
    while (pass.RowCounter + 1 < listedRows && nextRowTop() <= geometry_.PageBottom) {
        DrawRow(canvas, pass, *rows.Next());
    }
    // Of the rows below the page only those draw whose connector starts on it: the next
    // row at each level of the last row's ancestors. Each one's descendants start below
    // it, and once a child of the start directory is passed nothing more can reach up.
    tally::ListedRows below = rows;
    while (const tally::TDirRecord* r = below.Next()) {
        // The counter rises by one per row taken here and ignores the skipped ones. That is
        // enough, as these rows all lie past the page bottom, where DrawConnector cuts the line
        // off whatever the exact row number.
        DrawRow(canvas, pass, *r);
        below.SkipBelow();
        if (r->Level <= 2) break;
    }
    // Back to the true index of the last listed row, from which the closing rows are counted: with
    // 10 rows this is 9, the blank row becomes 10 and the free-space row 11.
    pass.RowCounter = listedRows - 1;
    DrawHeader(canvas, pass);
}

// Advances the counter first, so a caller sets it to one less than the row it is about to draw. A
// directory row at or after TopRow is noted on every way out, either here or inside DrawConnector,
// since later siblings depend on it.
void ListLayout::DrawRow(platform::Canvas& canvas, RowPass& pass,
                         const tally::TDirRecord& r) const {
    ++pass.RowCounter;
    if (pass.RowCounter < pass.TopRow) return;
    const std::int32_t rowTop =
        (pass.RowCounter - pass.TopRow) * geometry_.RowHeight + geometry_.FirstRowY;
    const std::int32_t rowBottom = rowTop + geometry_.RowHeight;
    const bool freeSpace = r.Level == kFreeSpaceLevel;
    const bool firstRow = pass.RowCounter == 0 && !freeSpace;
    // The connector goes before the name: its horizontal arm runs half a character into the text,
    // and the opaque name cell then covers that end.
    if (!firstRow && !freeSpace && !DrawConnector(canvas, pass, r, rowTop)) return;
    if (rowTop > geometry_.PageBottom) {
        if (!freeSpace) NoteRow(pass, r);
        return;
    }
    // Two average characters per level below the first: level 1 starts at 0, level 3 with a width
    // of 7 at 28. The free-space level is negative and is held at 0.
    const std::int32_t x0 = r.Level > 0 ? (r.Level - 1) * 2 * geometry_.AvgCharWidth : 0;
    const std::int32_t textTop = rowTop + geometry_.TextOffset;
    canvas.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    canvas.ExtTextOut(
        x0, textTop, platform::ETO_CLIPPED | platform::ETO_OPAQUE,
        {x0, textTop, geometry_.Col[1], rowBottom},
        MarkedName(platform::EscapedName(firstRow ? std::string_view(result_.Header().ResultPath)
                                                  : r.Name.View()),
                   r));
    DrawFigures(canvas, r, rowTop, rowBottom, freeSpace);
    if (freeSpace) return;
    if (geometry_.GraphVisible) DrawBar(canvas, r, rowTop, rowBottom);
    NoteRow(pass, r);
}

bool ListLayout::DrawConnector(platform::Canvas& canvas, RowPass& pass, const tally::TDirRecord& r,
                               std::int32_t rowTop) const {
    const int level = r.Level;
    if (level < 1) return true;
    if (static_cast<std::size_t>(level) >= pass.LastRowAtLevel.size())
        pass.LastRowAtLevel.resize(level + 1, 0);
    // Entry level - 1 holds the parent or the previous sibling, whichever was noted last. Say row
    // 5 has level 2, row 6 level 3 and row 7 level 2: row 6 finds 5, its parent, and row 7 also
    // finds 5, its sibling, as row 6 changed only entries 3 and 2.
    std::int32_t yStart =
        (pass.LastRowAtLevel[level - 1] - pass.TopRow) * geometry_.RowHeight + geometry_.FirstRowY;
    // The first row below its parent starts at the parent's bottom; a later sibling
    // continues from the middle of the previous row at its level.
    yStart += level > pass.PrevLevel ? geometry_.RowHeight : geometry_.RowHeight / 2;
    if (yStart > geometry_.PageBottom) {
        NoteRow(pass, r);
        return false;
    }
    const std::int32_t x = (level - 2) * 2 * geometry_.AvgCharWidth + geometry_.AvgCharWidth / 2;
    // The name column can be narrower than a deep indent; the line is then left out, but the row
    // itself is still drawn.
    if (x > geometry_.Col[1]) return true;
    canvas.SetPenColor(Qt::black);
    canvas.MoveToEx(x, std::max(yStart, geometry_.FirstRowY));
    std::int32_t yMid = rowTop + geometry_.RowHeight / 2;
    // A row below the page gets only the vertical line, run just past the page bottom; the arm is
    // dropped by the test further down.
    if (yMid > geometry_.PageBottom) yMid = geometry_.PageBottom + 1;
    if (yMid < geometry_.FirstRowY) yMid = geometry_.FirstRowY;
    canvas.LineTo(x, yMid);
    if (yMid <= geometry_.PageBottom)
        canvas.LineTo(std::min(x + 2 * geometry_.AvgCharWidth, geometry_.Col[1]), yMid);
    return true;
}

void ListLayout::DrawFigures(platform::Canvas& canvas, const tally::TDirRecord& r,
                             std::int32_t rowTop, std::int32_t rowBottom, bool freeSpace) const {
    const std::int32_t textTop = rowTop + geometry_.TextOffset;
    // The text is anchored at the right edge and clipped at the left one, so a figure too wide for
    // its column loses its leading part.
    auto cell = [&](std::int32_t left, std::int32_t right, const std::string& text) {
        canvas.ExtTextOut(right, textTop, platform::ETO_CLIPPED | platform::ETO_OPAQUE,
                          {left, textTop, right, rowBottom}, text);
    };
    canvas.SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
    if (freeSpace) {
        // The free-space figure may reach left over the empty cells of its row.
        cell(geometry_.Col[1], geometry_.Col[5], FreeSpaceText(units_, r.TotalSize));
        return;
    }
    const std::array<std::string, 4> figures = RowFigures(units_, r);
    for (int k = 0; k < 4; ++k) cell(geometry_.Col[k + 1], geometry_.Col[k + 2], figures[k]);
}

void ListLayout::NoteRow(RowPass& pass, const tally::TDirRecord& r) {
    const int level = r.Level;
    if (level < 1) return;
    if (static_cast<std::size_t>(level) >= pass.LastRowAtLevel.size())
        pass.LastRowAtLevel.resize(level + 1, 0);
    // Noted under two levels: its own, where its children look, and the one above, where its next
    // sibling looks. Entry level - 1 thereby stops pointing to the parent once a first child has
    // been noted.
    pass.LastRowAtLevel[level] = pass.RowCounter;
    pass.LastRowAtLevel[level - 1] = pass.RowCounter;
    pass.PrevLevel = level;
}

void ListLayout::DrawHeader(platform::Canvas& canvas, RowPass& pass) const {
    // Nothing is painted for it; the step only moves the free-space row down by one.
    ++pass.RowCounter;  // the blank row
    DrawRow(canvas, pass, FreeSpaceRecord(result_));
    canvas.SetPenColor(Qt::black);
    canvas.MoveToEx(0, geometry_.FirstRowY);
    canvas.LineTo(geometry_.RightEdge, geometry_.FirstRowY);
    for (int k = 1; k <= 5; ++k) DrawColumnRule(canvas, geometry_.Col[k]);
    canvas.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
    if (geometry_.TopOffset > 0) {
        platform::CanvasFont font = canvas.Font();
        font.Bold = font.Underline = true;
        canvas.SetFont(font);
        canvas.ExtTextOut(geometry_.RightEdge / 2, 0, platform::ETO_CLIPPED | platform::ETO_OPAQUE,
                          {0, 0, geometry_.RightEdge, geometry_.RowHeight}, geometry_.PrintTitle);
        // Bold stays set here, and the SetFontWeight call that follows settles the weight for the
        // column titles.
        font.Underline = false;
        canvas.SetFont(font);
    }
    SetFontWeight(canvas, false);
    static constexpr std::string_view kTitles[] = {"Name", "Files", "Files*", "Size", "Size*"};
    const std::int32_t top = geometry_.TopOffset + geometry_.TextOffset;
    // One pixel short of the first row, so the opaque title cells stay clear of the line drawn at
    // FirstRowY.
    const std::int32_t bottom = geometry_.TopOffset + geometry_.RowHeight - 1;
    for (int k = 0; k < 5; ++k) {
        const std::int32_t left = k == 0 ? 0 : geometry_.Col[k];
        const std::int32_t right = geometry_.Col[k + 1];
        canvas.ExtTextOut((left + right) / 2, top, platform::ETO_CLIPPED | platform::ETO_OPAQUE,
                          {left, top, right, bottom}, kTitles[k]);
    }
    // Drawn while the header weight is still on, the weight ComputeScale measured the labels in.
    DrawScale(canvas);
    SetFontWeight(canvas, true);
}

void ListLayout::DrawColumnRule(platform::Canvas& canvas, std::int32_t x) const {
    canvas.MoveToEx(x, geometry_.TopOffset);
    canvas.LineTo(x, geometry_.PageBottom);
}

}  // namespace view
