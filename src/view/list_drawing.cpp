#include <algorithm>

#include "tally/row_walk.h"
#include "view/list_layout.h"

namespace view {

namespace {

// Stored as the name store keeps names: the length byte, then the bytes.
unsigned char kFreeSpaceName[] =
    "\x0A"
    "Free Space";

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

void ListLayout::StartPass(std::int32_t topRow) {
    PrevLevel = -1;
    LastRowAtLevel.assign(static_cast<std::size_t>(std::max<int>(Result.Header().MaxLevel, 1)) + 2,
                          0);
    RowCounter = -1;
    Geometry.TopRow = topRow;
    Geometry.ListCanvas->SetPenColor(Qt::black);
    Geometry.ListCanvas->SetBrushColor(Qt::white);
    SetFontWeight(*Geometry.ListCanvas, true);
}

void ListLayout::DrawingPass(std::int32_t topRow) {
    // The rows above topRow are neither drawn nor noted: passed over.
    tally::ListedRows rows(Result);
    std::int32_t passed = 0;
    while (passed < topRow && rows.Next()) ++passed;
    Geometry.TopRow = topRow;
    DrawPage(rows, tally::ListedCount(Result));
}

void ListLayout::DrawPage(tally::ListedRows& rows, std::int32_t listedRows) {
    StartPass(Geometry.TopRow);
    RowCounter = Geometry.TopRow - 1;  // the rows before the page are not noted by a pass
    auto nextRowTop = [this] {
        return (RowCounter + 1 - Geometry.TopRow) * Geometry.RowHeight + Geometry.FirstRowY;
    };
    while (RowCounter + 1 < listedRows && nextRowTop() <= Geometry.PageBottom) {
        DrawRow(*rows.Next());
    }
    // Of the rows below the page only those draw whose connector starts on it: the next
    // row at each level of the last row's ancestors. Each one's descendants start below
    // it, and once a child of the start directory is passed nothing more can reach up.
    tally::ListedRows below = rows;
    while (const tally::TDirRecord* r = below.Next()) {
        DrawRow(*r);
        below.SkipBelow();
        if (r->Level <= 2) break;
    }
    RowCounter = listedRows - 1;
    DrawHeader();
}

void ListLayout::DrawRow(const tally::TDirRecord& r) {
    ++RowCounter;
    if (RowCounter < Geometry.TopRow) return;
    const std::int32_t rowTop =
        (RowCounter - Geometry.TopRow) * Geometry.RowHeight + Geometry.FirstRowY;
    const std::int32_t rowBottom = rowTop + Geometry.RowHeight;
    const bool freeSpace = r.Level == kFreeSpaceLevel;
    const bool firstRow = RowCounter == 0 && !freeSpace;
    if (!firstRow && !freeSpace && !DrawConnector(r, rowTop)) return;
    if (rowTop > Geometry.PageBottom) {
        if (!freeSpace) NoteRow(r);
        return;
    }
    const std::int32_t x0 = r.Level > 0 ? (r.Level - 1) * 2 * Geometry.AvgCharWidth : 0;
    const std::int32_t textTop = rowTop + Geometry.TextOffset;
    Geometry.ListCanvas->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    Geometry.ListCanvas->ExtTextOut(
        x0, textTop, platform::ETO_CLIPPED | platform::ETO_OPAQUE,
        {x0, textTop, Geometry.Col[1], rowBottom},
        firstRow ? std::string_view(Result.Header().ResultPath) : r.Name.View());
    DrawFigures(r, rowTop, rowBottom, freeSpace);
    if (freeSpace) return;
    if (Geometry.GraphVisible) DrawBar(r, rowTop, rowBottom);
    NoteRow(r);
}

bool ListLayout::DrawConnector(const tally::TDirRecord& r, std::int32_t rowTop) {
    const int level = r.Level;
    if (level < 1) return true;
    if (static_cast<std::size_t>(level) >= LastRowAtLevel.size())
        LastRowAtLevel.resize(level + 1, 0);
    std::int32_t yStart =
        (LastRowAtLevel[level - 1] - Geometry.TopRow) * Geometry.RowHeight + Geometry.FirstRowY;
    // The first row below its parent starts at the parent's bottom; a later sibling
    // continues from the middle of the previous row at its level.
    yStart += level > PrevLevel ? Geometry.RowHeight : Geometry.RowHeight / 2;
    if (yStart > Geometry.PageBottom) {
        NoteRow(r);
        return false;
    }
    const std::int32_t x = (level - 2) * 2 * Geometry.AvgCharWidth + Geometry.AvgCharWidth / 2;
    if (x > Geometry.Col[1]) return true;
    Geometry.ListCanvas->SetPenColor(Qt::black);
    Geometry.ListCanvas->MoveToEx(x, std::max(yStart, Geometry.FirstRowY));
    std::int32_t yMid = rowTop + Geometry.RowHeight / 2;
    if (yMid > Geometry.PageBottom) yMid = Geometry.PageBottom + 1;
    if (yMid < Geometry.FirstRowY) yMid = Geometry.FirstRowY;
    Geometry.ListCanvas->LineTo(x, yMid);
    if (yMid <= Geometry.PageBottom)
        Geometry.ListCanvas->LineTo(std::min(x + 2 * Geometry.AvgCharWidth, Geometry.Col[1]), yMid);
    return true;
}

void ListLayout::DrawFigures(const tally::TDirRecord& r, std::int32_t rowTop,
                             std::int32_t rowBottom, bool freeSpace) {
    const std::int32_t textTop = rowTop + Geometry.TextOffset;
    auto cell = [&](std::int32_t left, std::int32_t right, const std::string& text) {
        Geometry.ListCanvas->ExtTextOut(right, textTop,
                                        platform::ETO_CLIPPED | platform::ETO_OPAQUE,
                                        {left, textTop, right, rowBottom}, text);
    };
    Geometry.ListCanvas->SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
    if (!freeSpace) {
        cell(Geometry.Col[1], Geometry.Col[2],
             FormatSize(Units, tally::SizeValue::FromInt32(r.OwnFiles), false));
        cell(Geometry.Col[2], Geometry.Col[3],
             FormatSize(Units, tally::SizeValue::FromInt32(r.TotalFiles), false));
        cell(Geometry.Col[3], Geometry.Col[4], FormatSize(Units, r.OwnSize, true));
    }
    // The free-space figure may reach left over the empty cells of its row.
    cell(freeSpace ? Geometry.Col[1] : Geometry.Col[4], Geometry.Col[5],
         FormatSize(Units, r.TotalSize, true));
}

void ListLayout::NoteRow(const tally::TDirRecord& r) {
    const int level = r.Level;
    if (level < 1) return;
    if (static_cast<std::size_t>(level) >= LastRowAtLevel.size())
        LastRowAtLevel.resize(level + 1, 0);
    LastRowAtLevel[level] = RowCounter;
    LastRowAtLevel[level - 1] = RowCounter;
    PrevLevel = level;
}

void ListLayout::DrawHeader() {
    ++RowCounter;  // the blank row
    DrawRow(FreeSpaceRecord(Result));
    platform::Canvas& c = *Geometry.ListCanvas;
    c.SetPenColor(Qt::black);
    c.MoveToEx(0, Geometry.FirstRowY);
    c.LineTo(Geometry.RightEdge, Geometry.FirstRowY);
    for (int k = 1; k <= 5; ++k) DrawColumnRule(Geometry.Col[k]);
    c.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
    if (Geometry.TopOffset > 0) {
        platform::CanvasFont font = c.Font();
        font.Bold = font.Underline = true;
        c.SetFont(font);
        c.ExtTextOut(Geometry.RightEdge / 2, 0, platform::ETO_CLIPPED | platform::ETO_OPAQUE,
                     {0, 0, Geometry.RightEdge, Geometry.RowHeight}, Geometry.PrintTitle);
        font.Underline = false;
        c.SetFont(font);
    }
    SetFontWeight(c, false);
    static constexpr std::string_view kTitles[] = {"Name", "Files", "Files*", "Size", "Size*"};
    const std::int32_t top = Geometry.TopOffset + Geometry.TextOffset;
    const std::int32_t bottom = Geometry.TopOffset + Geometry.RowHeight - 1;
    for (int k = 0; k < 5; ++k) {
        const std::int32_t left = k == 0 ? 0 : Geometry.Col[k];
        const std::int32_t right = Geometry.Col[k + 1];
        c.ExtTextOut((left + right) / 2, top, platform::ETO_CLIPPED | platform::ETO_OPAQUE,
                     {left, top, right, bottom}, kTitles[k]);
    }
    DrawScale();
    SetFontWeight(c, true);
}

void ListLayout::DrawColumnRule(std::int32_t x) {
    Geometry.ListCanvas->MoveToEx(x, Geometry.TopOffset);
    Geometry.ListCanvas->LineTo(x, Geometry.PageBottom);
}

}  // namespace view
