/*
 * Computes the scale of the list's graph column and draws its labels, ticks and bars. ComputeScale
 * turns the value range and the width available into a step, a number of decimals and the x
 * position of zero; ValueToX then places labels and bars alike with these, so they line up. The
 * scale must therefore be computed again after a change of range, geometry or font and before
 * drawing. Values stay in wide floating point until they become pixels.
 */
#include "view/graph.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "view/list_layout.h"
#include "view/text/number_text.h"

namespace view {

namespace {

constexpr tally::Extended kKilo = 1024;
constexpr tally::Extended kMega = kKilo * 1024;
constexpr tally::Extended kGiga = kMega * 1024;
constexpr tally::SizeValue kLargestSize =
    tally::SizeValue::FromBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});

}  // namespace

tally::Extended SimpleStep(tally::Extended raw) {
    std::array<char, 128> buffer;
    std::string text(WholeDigits(std::round(raw), buffer));
    // Rounds up to the next 2, 5 or 10 by the first digit alone: 137 gives 200, 340 gives 500 and
    // 720 gives 1000. The result is larger even for round input, so 200 gives 500, and a label has
    // room to spare.
    const char first = text[0];
    if (first == '1') {
        text[0] = '2';
    } else if (first >= '2' && first <= '4') {
        text[0] = '5';
    } else if (first >= '5') {
        text.insert(text.begin(), '1');
    }
    for (std::size_t i = 1; i < text.size(); ++i) text[i] = '0';
    return std::strtold(text.c_str(), nullptr);
}

tally::Extended BinaryStep(tally::Extended step, tally::Extended& unit) {
    unit = 1;
    // Swaps the decimal thousands of a round step for binary ones, so that labels stay round in K,
    // M or G: 2000 becomes 2 * 1024 = 2048 and is labelled 2K. Up to 1000 the step stays in bytes
    // with unit 1.
    if (step <= 1000) return step;
    if (step < 1e6L) {
        unit = kKilo;
        return step / 1000 * kKilo;
    }
    if (step < 1e9L) {
        unit = kMega;
        return step / 1e6L * kMega;
    }
    unit = kGiga;
    return step / 1e9L * kGiga;
}

std::int32_t TruncToPixels(tally::Extended value) {
    // Only NaN differs from itself, and it has no pixel position.
    if (!(value == value)) return 0;
    // Converting a floating-point value outside the integer's range is undefined in C++, so it is
    // clamped before the cast.
    return static_cast<std::int32_t>(
        std::clamp<tally::Extended>(std::trunc(value), INT32_MIN, INT32_MAX));
}

void ListLayout::EvaluateGraphVisible() {
    geometry_.GraphVisible = GraphLeft() <= geometry_.RightEdge && rangeMin_ < rangeMax_;
}

void ListLayout::ComputeScale(platform::Canvas& canvas) {
    // Label widths depend on the font weight, so it is set before anything is measured.
    SetFontWeight(canvas, false);
    const tally::Extended min = rangeMin_.Widen(), max = rangeMax_.Widen();
    const std::int32_t pixels = geometry_.RightEdge - GraphLeft() + 2;
    const tally::Extended labelRoom = TextWidth(canvas, " -500M ");
    // Without room the step is meaningless; it is then 1 like any step below one byte.
    const tally::Extended perPixel = pixels > 0 ? (max - min) / pixels : 0;
    // The range covered by one label's width. With 50 pixels of label and a range of 0 to 1000000
    // over 500 pixels, this is 100000; SimpleStep makes it 200000 and BinaryStep 204800, labelled
    // 200K.
    tally::Extended step = labelRoom * perPixel;
    geometry_.ScaleDecimals = 0;
    // Written as a negation so that NaN also ends here, along with zero and negative steps.
    if (!(step >= 1)) {
        geometry_.ScaleStep = tally::kSizeOne;
        ComputeZeroX();
        return;
    }
    tally::Extended unit;
    step = BinaryStep(SimpleStep(step), unit);
    const tally::Extended big = std::max(std::fabs(min), max);
    if (big / unit >= 1000 && unit < kGiga) {
        // Four-digit labels: the next larger unit with one decimal instead.
        geometry_.ScaleDecimals = 1;
        const tally::Extended tenth = big >= 1000 * kMega   ? kGiga / 10
                                      : big >= 1000 * kKilo ? kMega / 10
                                      : big >= 1000         ? kKilo / 10
                                                            : 1;
        // A range up to 2000K with a step of 500K (512000) becomes 512000 * 1024 / 1000 = 524288,
        // which is 0.5M. A step of at most a tenth of the unit is set to that tenth, since one
        // decimal could not tell finer labels apart.
        step = tenth < step ? step * 1024 / 1000 : tenth;
    }
    try {
        geometry_.ScaleStep = tally::SizeValue::Narrow(step);
    } catch (const tally::SizeOverflow&) {
        // A huge range on a narrow graph: any step past the range draws the same scale.
        geometry_.ScaleStep = kLargestSize;
    }
    ComputeZeroX();
}

void ListLayout::ComputeZeroX() {
    const tally::Extended min = rangeMin_.Widen(), max = rangeMax_.Widen();
    // An empty range would divide by zero below, and with a minimum of 0 the zero line is simply
    // the first pixel of the graph.
    if (min == 0 || min == max) {
        geometry_.ZeroX = GraphLeft() + 1;
        return;
    }
    // For a range of -100 to 300 over 400 pixels, zero lies 100 pixels in from the left.
    geometry_.ZeroX = GraphLeft() + 1 +
                      TruncToPixels(-min * (geometry_.RightEdge - GraphLeft() - 1) / (max - min));
}

std::int32_t ListLayout::ValueToX(tally::Extended value) const {
    const tally::Extended min = rangeMin_.Widen(), max = rangeMax_.Widen();
    // Values above the range land clearly past the right edge and those below it on the left edge.
    // DrawScaleSide relies on both to end its loop.
    if (value > max) return geometry_.RightEdge + 100;
    if (value < min) return GraphLeft();
    const std::int32_t x =
        geometry_.ZeroX +
        TruncToPixels(value * (geometry_.RightEdge - GraphLeft() - 1) / (max - min));
    return std::max(x, GraphLeft());
}

std::string FormatScaleLabel(tally::Extended value, std::int16_t decimals,
                             const NumberSeparators& sep, bool& belowOne) {
    const bool negative = value < 0;
    const tally::Extended magnitude = std::fabs(value);
    // While the labels are still below one unit, 0.2M is written so and not as 204.8K.
    const tally::Extended t = decimals == 1 && belowOne ? magnitude * 1000 : magnitude;
    std::string text;
    if (t < kKilo) {
        text = FixedText(magnitude, decimals, sep);
    } else if (t < kMega) {
        text = FixedText(magnitude / kKilo, decimals, sep) + 'K';
    } else if (t < kGiga) {
        text = FixedText(magnitude / kMega, decimals, sep) + 'M';
    } else {
        text = FixedText(magnitude / kGiga, decimals, sep) + 'G';
    }
    // Once a label begins with another digit, the flag stays off, so a side's labels must be
    // formatted in order of growing magnitude with the same flag.
    if (text[0] != '0') belowOne = false;
    return negative ? '-' + text : text;
}

void ListLayout::DrawTick(platform::Canvas& canvas, std::int32_t x) const {
    // The tick covers the lowest quarter of the header row: with a height of 16 it runs from 16 up
    // to 12.
    canvas.MoveToEx(x, geometry_.TopOffset + geometry_.RowHeight);
    canvas.LineTo(x, geometry_.TopOffset + geometry_.RowHeight * 3 / 4);
}

void ListLayout::DrawScale(platform::Canvas& canvas) const {
    // The loop in DrawScaleSide advances by this step, so a step below one must not reach it.
    if (geometry_.ScaleStep < tally::kSizeOne || !geometry_.GraphVisible) return;
    canvas.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
    DrawScaleSide(canvas, true);
    if (rangeMin_.IsNegative()) {
        DrawScaleSide(canvas, false);
        // With negative values in the range, a line at zero runs down the page to part shrinking
        // from growing.
        const std::int32_t x = ValueToX(0);
        canvas.MoveToEx(x, geometry_.TopOffset + geometry_.RowHeight);
        canvas.LineTo(x, geometry_.PageBottom);
    }
}

// The positive side runs from one step up and has no label at 0; a label that would run
// past the right edge ends at it instead, unless it would then touch the label before it.
// The negative side runs from 0 down and ends at the first label that would reach the
// graph's left edge.
void ListLayout::DrawScaleSide(platform::Canvas& canvas, bool positive) const {
    const tally::Extended step = geometry_.ScaleStep.Widen();
    const std::int32_t textTop = geometry_.TopOffset + geometry_.TextOffset;
    const platform::CanvasRect clip{GraphLeft() + 1, textTop, geometry_.RightEdge,
                                    geometry_.TopOffset + geometry_.RowHeight};
    bool belowOne = true;  // every label of this side so far begins with 0
    std::string previous;
    std::int32_t previousRight = GraphLeft();  // where the last label drawn ends
    // The loop has no condition of its own; it ends when ValueToX puts a value beyond the graph.
    for (tally::Extended value = positive ? step : 0;; value += positive ? step : -step) {
        const std::string label =
            FormatScaleLabel(value, geometry_.ScaleDecimals, units_.Separators, belowOne);
        const std::int32_t x = ValueToX(value);
        if (positive ? x > geometry_.RightEdge : x <= GraphLeft()) return;
        const std::int32_t half = TextWidth(canvas, label) / 2;
        if (!positive && x - half <= GraphLeft()) {
            DrawTick(canvas, x);
            return;
        }
        // Steps that round to the same text are shown once; the repeats get neither label nor
        // tick.
        if (label == previous) continue;
        if (positive) {
            const bool atEdge = x + half > geometry_.RightEdge;
            // With the right edge at 500, x at 490 and a label 40 wide, the text would reach 510.
            // It is set to end at 500 instead, and is drawn only if the label before it ended left
            // of 460.
            const std::int32_t left = atEdge ? geometry_.RightEdge - 2 * half : x - half;
            if (left > previousRight) {
                if (atEdge) canvas.SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
                canvas.ExtTextOut(atEdge ? geometry_.RightEdge : x, textTop, platform::ETO_CLIPPED,
                                  clip, label);
                if (atEdge) canvas.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
                previousRight = left + 2 * half;
            }
            // The tick is drawn even when its label had to be left out.
            if (x > GraphLeft()) DrawTick(canvas, x);
        } else if (x < geometry_.RightEdge) {
            canvas.ExtTextOut(x, textTop, platform::ETO_CLIPPED, clip, label);
            DrawTick(canvas, x);
        }
        previous = label;
    }
}

void ListLayout::DrawBar(platform::Canvas& canvas, const tally::TDirRecord& r, std::int32_t rowTop,
                         std::int32_t rowBottom) const {
    if (!geometry_.GraphVisible) return;
    // The bar keeps half the font's external leading plus one pixel free above and below, so bars
    // of neighbouring rows do not touch: a leading of 4 leaves 3 pixels on each side.
    const std::int32_t barTop = rowTop + geometry_.ExtLeading / 2 + 1;
    const std::int32_t barBottom = rowBottom - (geometry_.ExtLeading / 2 + 1);
    const std::int32_t x0 = ValueToX(0);
    canvas.SetBrushColor(colors_.Dir);
    if (r.TotalSize == r.OwnSize) {
        canvas.Rectangle(x0, barTop, ValueToX(r.OwnSize.Widen()), barBottom);
    } else {
        // The directory's own size comes first from zero, and the rest up to the total continues
        // in the subdirectory colour. With 30 of its own and 100 in total, the colour changes at
        // 30.
        const std::int32_t xo = ValueToX(r.OwnSize.Widen());
        canvas.Rectangle(x0, barTop, xo, barBottom);
        canvas.SetBrushColor(colors_.SubDir);
        canvas.Rectangle(xo, barTop, ValueToX(r.TotalSize.Widen()), barBottom);
    }
    // Leaves the brush white for whatever is drawn on the canvas next.
    canvas.SetBrushColor(Qt::white);
}

}  // namespace view
