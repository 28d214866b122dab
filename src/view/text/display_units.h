#pragma once
// Display unit settings (Bytes, KB, MB, GB with 0..3 decimals) and the size text of the
// results list and the printed report.

#include <cstdint>
#include <string>

#include "tally/size_value.h"
#include "view/text/number_text.h"

namespace view {

struct DisplayUnits {
    tally::SizeValue UnitDivisor;    // 0: no scaling (Bytes)
    std::string UnitLetter;          // "K", "M", "G" or empty
    std::int16_t UnitDecimals = 0;   // 0..3
    tally::SizeValue DecimalFactor;  // 10^decimals, 0 for Bytes
    NumberSeparators Separators;     // the regional ones
};

// The settings for the "Display" index (0 Bytes .. 3 GB) and the "Decimals" index, written
// with separators.
DisplayUnits UnitsFromGroups(int dispSizeIndex, int decPlacesIndex, NumberSeparators separators);

// A size (inUnits) or a file count (not inUnits) as the list shows it, with the units'
// separators.
std::string FormatSize(const DisplayUnits& units, tally::SizeValue value, bool inUnits);

}  // namespace view
