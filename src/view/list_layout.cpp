#include "view/list_layout.h"

#include <algorithm>

#include "platform/shown_bytes.h"
#include "tally/roll_up.h"
#include "view/result_rows.h"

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
    geometry_.ExtLeading = m.ExternalLeading;
    geometry_.RowHeight = m.Height + m.ExternalLeading;
    geometry_.TextOffset = geometry_.RowHeight / 2 - (m.Ascent / 2 + m.InternalLeading);
    if (geometry_.TextOffset > m.ExternalLeading) geometry_.TextOffset = m.ExternalLeading;
    if (geometry_.TextOffset < 0) geometry_.TextOffset = 0;
    geometry_.AvgCharWidth = m.AveCharWidth;
}

void ListLayout::NoteFontWeight(platform::Canvas& canvas) {
    geometry_.FontIsBold = canvas.Font().Bold;
}

void ListLayout::SetFontWeight(platform::Canvas& canvas, bool normal) const {
    const bool bold = normal == geometry_.FontIsBold;
    if (canvas.Font().Bold == bold) return;
    platform::CanvasFont font = canvas.Font();
    font.Bold = bold;
    canvas.SetFont(font);
}

void ListLayout::MeasureColumns(platform::Canvas& canvas, std::int32_t gap,
                                std::array<std::int32_t, 6>& col) const {
    auto widen = [&](int k, std::string_view text) {
        col[k] = std::max(col[k], TextWidth(canvas, text));
    };
    SetFontWeight(canvas, true);
    col[1] = TextWidth(canvas, "Free Space");
    widen(1, platform::EscapedName(result_.Header().ResultPath));
    SetFontWeight(canvas, false);
    widen(1, "Name");
    col[2] = TextWidth(canvas, "Files");
    col[3] = TextWidth(canvas, "Files*");
    col[4] = TextWidth(canvas, "Size");
    col[5] = TextWidth(canvas, "Size*");
    SetFontWeight(canvas, true);
    widen(5, FreeSpaceText(units_, result_.Header().FreeSpace));
    auto widenFigures = [&](const tally::TDirRecord& r) {
        widen(2, FormatSize(units_, tally::SizeValue::FromInt32(r.OwnFiles), false));
        widen(3, FormatSize(units_, tally::SizeValue::FromInt32(r.TotalFiles), false));
        widen(4, FormatSize(units_, r.OwnSize, true));
        widen(5, FormatSize(units_, r.TotalSize, true));
    };
    const bool all = !tally::FilterActive(result_.Filter());
    FigureRange range;
    for (std::int32_t i = 0; i <= result_.LastIndex(); ++i) {
        const tally::TDirRecord& r = result_.Record(i);
        if (!all && r.Listed == 0) continue;
        const std::string_view mark = MarkSuffix(r);
        const int marked = mark.empty() ? 0 : TextWidth(canvas, mark);
        col[1] = std::max(col[1], TextWidth(canvas, platform::EscapedName(r.Name.View())) + marked +
                                      (r.Level - 1) * 2 * gap);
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
        for (std::int32_t i = 0; i <= result_.LastIndex(); ++i) {
            const tally::TDirRecord& r = result_.Record(i);
            if (all || r.Listed != 0) widenFigures(r);
        }
    }
    for (int k = 2; k <= 5; ++k) col[k] = col[k - 1] + gap + col[k];
}

void ListLayout::LayoutColumns(platform::Canvas& canvas) {
    geometry_.Col[0] = 0;
    MeasureColumns(canvas, geometry_.AvgCharWidth, geometry_.Col);
    const std::int32_t measured = geometry_.Col[1];
    auto shiftRight = [this](std::int32_t by) {
        for (int k = 1; k <= 5; ++k) geometry_.Col[k] += by;
    };
    // The graph area starts at three quarters of the width at the latest; only the name
    // column gives way.
    const std::int32_t limit = geometry_.RightEdge * 3 / 4;
    if (geometry_.Col[5] > limit) shiftRight(limit - geometry_.Col[5]);
    // ...but the name column gets back up to its minimum, never more than it measured.
    const std::int32_t need = (2 * result_.Header().MaxLevel + 6) * geometry_.AvgCharWidth;
    const std::int32_t f = std::max(geometry_.Col[1] - need, geometry_.Col[1] - measured);
    if (f < 0) shiftRight(-f);
    Rescale(canvas);
}

void ListLayout::Rescale(platform::Canvas& canvas) {
    EvaluateGraphVisible();
    ComputeScale(canvas);
}

}  // namespace view
