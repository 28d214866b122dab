#include "view/list_layout.h"

#include <algorithm>

#include "tally/roll_up.h"

namespace view {

namespace {

// The largest and the smallest value of each figure column (files, files*, size, size*),
// gathered in the fields of two records.
struct FigureRange {
    tally::TDirRecord Largest{};
    tally::TDirRecord Smallest{};
    bool Any = false;

    void Add(const tally::TDirRecord& r) {
        if (!Any) {
            Largest = Smallest = r;
            Any = true;
            return;
        }
        Largest.OwnFiles = std::max(Largest.OwnFiles, r.OwnFiles);
        Largest.TotalFiles = std::max(Largest.TotalFiles, r.TotalFiles);
        Largest.OwnSize = std::max(Largest.OwnSize, r.OwnSize);
        Largest.TotalSize = std::max(Largest.TotalSize, r.TotalSize);
        Smallest.OwnFiles = std::min(Smallest.OwnFiles, r.OwnFiles);
        Smallest.TotalFiles = std::min(Smallest.TotalFiles, r.TotalFiles);
        Smallest.OwnSize = std::min(Smallest.OwnSize, r.OwnSize);
        Smallest.TotalSize = std::min(Smallest.TotalSize, r.TotalSize);
    }
    // Every size below 10^14 bytes: written out in full in any unit (in exponent form the
    // width of a figure no longer follows from its number of digits).
    bool InFixedNotation() const {
        const tally::Extended bound = 1e14L;
        for (const tally::TDirRecord* r : {&Largest, &Smallest}) {
            for (const tally::SizeValue v : {r->OwnSize, r->TotalSize}) {
                const tally::Extended x = v.Widen();
                if (x >= bound || x <= -bound) return false;
            }
        }
        return true;
    }
};

}  // namespace

void ListLayout::SetLayoutFromMetrics(const platform::TextMetrics& m) {
    Geometry.ExtLeading = m.ExternalLeading;
    Geometry.RowHeight = m.Height + m.ExternalLeading;
    Geometry.TextOffset = Geometry.RowHeight / 2 - (m.Ascent / 2 + m.InternalLeading);
    if (Geometry.TextOffset > m.ExternalLeading) Geometry.TextOffset = m.ExternalLeading;
    if (Geometry.TextOffset < 0) Geometry.TextOffset = 0;
    Geometry.AvgCharWidth = m.AveCharWidth;
}

void ListLayout::NoteFontWeight(platform::Canvas& canvas) {
    Geometry.FontIsBold = canvas.Font().Bold;
}

void ListLayout::SetFontWeight(platform::Canvas& canvas, bool normal) {
    const bool bold = normal == Geometry.FontIsBold;
    if (canvas.Font().Bold == bold) return;
    platform::CanvasFont font = canvas.Font();
    font.Bold = bold;
    canvas.SetFont(font);
}

void ListLayout::MeasureColumns(platform::Canvas& canvas, std::int32_t gap,
                                std::array<std::int32_t, 6>& col) {
    auto widen = [&](int k, std::string_view text) {
        col[k] = std::max(col[k], TextWidth(canvas, text));
    };
    SetFontWeight(canvas, true);
    col[1] = TextWidth(canvas, "Free Space");
    widen(1, Result.Header().ResultPath);
    SetFontWeight(canvas, false);
    widen(1, "Name");
    col[2] = TextWidth(canvas, "Files");
    col[3] = TextWidth(canvas, "Files*");
    col[4] = TextWidth(canvas, "Size");
    col[5] = TextWidth(canvas, "Size*");
    SetFontWeight(canvas, true);
    widen(5, FormatSize(Units, Result.Header().FreeSpace, true));
    auto widenFigures = [&](const tally::TDirRecord& r) {
        widen(2, FormatSize(Units, tally::SizeValue::FromInt32(r.OwnFiles), false));
        widen(3, FormatSize(Units, tally::SizeValue::FromInt32(r.TotalFiles), false));
        widen(4, FormatSize(Units, r.OwnSize, true));
        widen(5, FormatSize(Units, r.TotalSize, true));
    };
    const bool all = !tally::FilterActive(Result.Filter());
    FigureRange range;
    for (std::int32_t i = 0; i <= Result.LastIndex(); ++i) {
        const tally::TDirRecord& r = Result.Record(i);
        if (!all && r.Listed == 0) continue;
        col[1] = std::max(col[1], TextWidth(canvas, r.Name.View()) + (r.Level - 1) * 2 * gap);
        range.Add(r);
    }
    // The widest figure of a column is its largest or its most negative one, when digits
    // are equally wide and numbers are written out in full; otherwise every one is measured.
    if (!range.Any) {
        // No row: the column titles alone.
    } else if (canvas.DigitsTabular() && range.InFixedNotation()) {
        widenFigures(range.Largest);
        widenFigures(range.Smallest);
    } else {
        for (std::int32_t i = 0; i <= Result.LastIndex(); ++i) {
            const tally::TDirRecord& r = Result.Record(i);
            if (all || r.Listed != 0) widenFigures(r);
        }
    }
    for (int k = 2; k <= 5; ++k) col[k] = col[k - 1] + gap + col[k];
}

void ListLayout::LayoutColumns() {
    Geometry.Col[0] = 0;
    MeasureColumns(*Geometry.ListCanvas, Geometry.AvgCharWidth, Geometry.Col);
    const std::int32_t measured = Geometry.Col[1];
    auto shiftRight = [this](std::int32_t by) {
        for (int k = 1; k <= 5; ++k) Geometry.Col[k] += by;
    };
    // The graph area starts at three quarters of the width at the latest; only the name
    // column gives way.
    const std::int32_t limit = Geometry.RightEdge * 3 / 4;
    if (Geometry.Col[5] > limit) shiftRight(limit - Geometry.Col[5]);
    // ...but the name column gets back up to its minimum, never more than it measured.
    const std::int32_t need = (2 * Result.Header().MaxLevel + 6) * Geometry.AvgCharWidth;
    const std::int32_t f = std::max(Geometry.Col[1] - need, Geometry.Col[1] - measured);
    if (f < 0) shiftRight(-f);
    EvaluateGraphVisible();
    ComputeScale();
}

}  // namespace view
