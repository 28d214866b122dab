#pragma once
// The graph range as the Graph Values dialog shows and reads it.

#include <QString>

#include "platform/regional.h"
#include "tally/size_value.h"

namespace view {

// A range value as text: below 1024 whole bytes ("512"), then K with one decimal
// ("1.5K"), M with two ("12.34M"), G with three ("1.250G"); the regional decimal
// separator; a negative value keeps its "-".
QString FormatRangeValue(tally::SizeValue v, const platform::RegionalSettings& regional);

enum class RangeCheck { Accepted, InvalidMinimum, InvalidMaximum, MinimumAboveMaximum };

// Reads the dialog's two texts (size texts in the regional settings, empty meaning 0). When
// Accepted, min and max hold the range, a range narrower than a thousandth of its largest magnitude
// widened to that; otherwise the first fault found, and min and max are not to be used.
RangeCheck CheckRange(const QString& minText, const QString& maxText,
                      const platform::RegionalSettings& regional, tally::SizeValue& min,
                      tally::SizeValue& max);

}  // namespace view
