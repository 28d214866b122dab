#include <algorithm>

#include "tally/row_walk.h"
#include "view/list_layout.h"

namespace view {

namespace {

char kFreeSpaceName[] = "Free Space";

tally::TDirRecord FreeSpaceRecord(const tally::DirectoryResult& result) {
    tally::TDirRecord r{};
    r.Level = kFreeSpaceLevel;
    r.OwnFiles = r.TotalFiles = -1;
    r.OwnSize = tally::kSizeMinusOne;
    r.TotalSize = result.Header.FreeSpace;
    r.Name = {kFreeSpaceName, sizeof kFreeSpaceName - 1};
    return r;
}

}  // namespace

void ListLayout::DrawingPass(std::int32_t topRow) {
    PrevLevel = -1;
    LastRowAtLevel.assign(static_cast<std::size_t>(std::max<int>(Result.Header.MaxLevel, 1)) + 2,
                          0);
    RowCounter = -1;
    TopRow = topRow;
    ListCanvas->SetPenColor(Qt::black);
    ListCanvas->SetBrushColor(Qt::white);
    SetFontWeight(*ListCanvas, true);
    tally::ForEachListedRow(Result, [this](const tally::TDirRecord& r) { DrawRow(r); });
    DrawHeader();
}

void ListLayout::DrawRow(const tally::TDirRecord& r) {
    ++RowCounter;
    if (RowCounter < TopRow) return;
    const std::int32_t rowTop = (RowCounter - TopRow) * RowHeight + FirstRowY;
    const std::int32_t rowBottom = rowTop + RowHeight;
    const bool freeSpace = r.Level == kFreeSpaceLevel;
    const bool firstRow = RowCounter == 0 && !freeSpace;
    if (!firstRow && !freeSpace && !DrawConnector(r, rowTop)) return;
    if (rowTop > PageBottom) {
        if (!freeSpace) NoteRow(r);
        return;
    }
    const std::int32_t x0 = r.Level > 0 ? (r.Level - 1) * 2 * AvgCharWidth : 0;
    const std::int32_t textTop = rowTop + TextOffset;
    ListCanvas->SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    ListCanvas->ExtTextOut(x0, textTop, platform::ETO_CLIPPED | platform::ETO_OPAQUE,
                           {x0, textTop, Col[1], rowBottom},
                           firstRow ? std::string_view(Result.Header.ResultPath) : r.Name.View());
    DrawFigures(r, rowTop, rowBottom, freeSpace);
    if (freeSpace) return;
    if (GraphVisible) DrawBar(r, rowTop, rowBottom);
    NoteRow(r);
}

bool ListLayout::DrawConnector(const tally::TDirRecord& r, std::int32_t rowTop) {
    const int level = r.Level;
    if (level < 1) return true;
    if (static_cast<std::size_t>(level) >= LastRowAtLevel.size())
        LastRowAtLevel.resize(level + 1, 0);
    std::int32_t yStart = (LastRowAtLevel[level - 1] - TopRow) * RowHeight + FirstRowY;
    // The first row below its parent starts at the parent's bottom; a later sibling
    // continues from the middle of the previous row at its level.
    yStart += level > PrevLevel ? RowHeight : RowHeight / 2;
    if (yStart > PageBottom) {
        NoteRow(r);
        return false;
    }
    const std::int32_t x = (level - 2) * 2 * AvgCharWidth + AvgCharWidth / 2;
    if (x > Col[1]) return true;
    ListCanvas->SetPenColor(Qt::black);
    ListCanvas->MoveToEx(x, std::max(yStart, FirstRowY));
    std::int32_t yMid = rowTop + RowHeight / 2;
    if (yMid > PageBottom) yMid = PageBottom + 1;
    if (yMid < FirstRowY) yMid = FirstRowY;
    ListCanvas->LineTo(x, yMid);
    if (yMid <= PageBottom) ListCanvas->LineTo(std::min(x + 2 * AvgCharWidth, Col[1]), yMid);
    return true;
}

void ListLayout::DrawFigures(const tally::TDirRecord& r, std::int32_t rowTop,
                             std::int32_t rowBottom, bool freeSpace) {
    const std::int32_t textTop = rowTop + TextOffset;
    auto cell = [&](std::int32_t left, std::int32_t right, const std::string& text) {
        ListCanvas->ExtTextOut(right, textTop, platform::ETO_CLIPPED | platform::ETO_OPAQUE,
                               {left, textTop, right, rowBottom}, text);
    };
    ListCanvas->SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
    if (!freeSpace) {
        cell(Col[1], Col[2], FormatSize(Units, tally::SizeValue::FromInt32(r.OwnFiles), false));
        cell(Col[2], Col[3], FormatSize(Units, tally::SizeValue::FromInt32(r.TotalFiles), false));
        cell(Col[3], Col[4], FormatSize(Units, r.OwnSize, true));
    }
    // The free-space figure may reach left over the empty cells of its row.
    cell(freeSpace ? Col[1] : Col[4], Col[5], FormatSize(Units, r.TotalSize, true));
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
    platform::Canvas& c = *ListCanvas;
    c.SetPenColor(Qt::black);
    c.MoveToEx(0, FirstRowY);
    c.LineTo(RightEdge, FirstRowY);
    for (int k = 1; k <= 5; ++k) DrawColumnRule(Col[k]);
    c.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
    if (TopOffset > 0) {
        platform::CanvasFont font = c.Font();
        font.Bold = font.Underline = true;
        c.SetFont(font);
        c.ExtTextOut(RightEdge / 2, 0, platform::ETO_CLIPPED | platform::ETO_OPAQUE,
                     {0, 0, RightEdge, RowHeight}, PrintTitle);
        font.Underline = false;
        c.SetFont(font);
    }
    SetFontWeight(c, false);
    static constexpr std::string_view kTitles[] = {"Name", "Files", "Files*", "Size", "Size*"};
    const std::int32_t top = TopOffset + TextOffset;
    const std::int32_t bottom = TopOffset + RowHeight - 1;
    for (int k = 0; k < 5; ++k) {
        const std::int32_t left = k == 0 ? 0 : Col[k];
        const std::int32_t right = Col[k + 1];
        c.ExtTextOut((left + right) / 2, top, platform::ETO_CLIPPED | platform::ETO_OPAQUE,
                     {left, top, right, bottom}, kTitles[k]);
    }
    DrawScale();
    SetFontWeight(c, true);
}

void ListLayout::DrawColumnRule(std::int32_t x) {
    ListCanvas->MoveToEx(x, TopOffset);
    ListCanvas->LineTo(x, PageBottom);
}

}  // namespace view
