#include "view/range_value.h"

#include <algorithm>
#include <cmath>

#include "tally/parse_size.h"
#include "view/text/number_text.h"

namespace view {

namespace {

constexpr tally::Extended kKilo = 1024;
constexpr tally::Extended kMega = kKilo * 1024;
constexpr tally::Extended kGiga = kMega * 1024;

// A range of equal or nearly equal ends gets a width of a thousandth of its largest
// magnitude, so that the graph can map values to pixels. The top is raised; where that
// would not fit a size value, the bottom is lowered instead.
void WidenNarrowRange(tally::SizeValue& min, tally::SizeValue& max) {
    const tally::Extended low = min.Widen(), high = max.Widen();
    const tally::Extended largest = std::max(std::fabs(low), high);
    if (!(largest > 0) || (high - low) / largest >= 0.001L) return;
    try {
        max = tally::SizeValue::Narrow(low + 0.001L * largest);
    } catch (const tally::SizeOverflow&) {
        min = tally::SizeValue::Narrow(high - 0.001L * largest);
    }
}

}  // namespace

QString FormatRangeValue(tally::SizeValue v, const platform::RegionalSettings& regional) {
    const NumberSeparators sep = SeparatorsOf(regional);
    const tally::Extended value = v.Widen();
    const tally::Extended magnitude = std::fabs(value);
    std::string text;
    if (magnitude < kKilo) {
        text = FixedText(value, 0, sep);
    } else if (magnitude < kMega) {
        text = FixedText(value / kKilo, 1, sep) + "K";
    } else if (magnitude < kGiga) {
        text = FixedText(value / kMega, 2, sep) + "M";
    } else {
        text = FixedText(value / kGiga, 3, sep) + "G";
    }
    return QString::fromStdString(text);
}

RangeCheck CheckRange(const QString& minText, const QString& maxText,
                      const platform::RegionalSettings& regional, tally::SizeValue& min,
                      tally::SizeValue& max) {
    if (!tally::ParseSizeText(minText, regional, min)) return RangeCheck::InvalidMinimum;
    if (!tally::ParseSizeText(maxText, regional, max)) return RangeCheck::InvalidMaximum;
    if (max < min) return RangeCheck::MinimumAboveMaximum;
    WidenNarrowRange(min, max);
    return RangeCheck::Accepted;
}

}  // namespace view
