/*
 * Turns the two display choices into a divisor, a letter and a decimal factor, and writes sizes
 * and counts with them. FormatSize scales to a whole number of the smallest shown step and leaves
 * placing the decimal separator to AppendNumber.
 */
#include "view/text/display_units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "view/text/number_text.h"

namespace view {

DisplayUnits UnitsFromGroups(int dispSizeIndex, int decPlacesIndex, NumberSeparators separators) {
    static constexpr tally::SizeValue kDivisors[] = {tally::kSizeKilo, tally::kSizeMega,
                                                     tally::kSizeGiga};
    static constexpr const char* kLetters[] = {"K", "M", "G"};
    DisplayUnits units;
    units.Separators = std::move(separators);
    // An index outside 1..3 keeps the default unit fields, with only the separators set.
    if (dispSizeIndex < 1 || dispSizeIndex > 3) return units;
    const int decimals = std::clamp(decPlacesIndex, 0, 3);
    units.UnitDivisor = kDivisors[dispSizeIndex - 1];
    units.UnitLetter = kLetters[dispSizeIndex - 1];
    units.UnitDecimals = static_cast<std::int16_t>(decimals);
    units.DecimalFactor = tally::SizeValue::Narrow(std::pow(10.0L, decimals));
    return units;
}

std::string FormatSize(const DisplayUnits& units, tally::SizeValue value, bool inUnits) {
    tally::Extended v = value.Widen();
    std::string out;
    if (v < 0) {
        out += '-';
        v = -v;
    }
    std::array<char, 128> buffer;
    const tally::Extended divisor = units.UnitDivisor.Widen();
    if (inUnits && divisor != 0) {
        // Rounded up to the next step of the unit, never to the nearest.
        const tally::Extended q =
            std::trunc((v * units.DecimalFactor.Widen() + divisor - 1) / divisor);
        // q counts steps of the last decimal. With divisor 1024 and one decimal, 1025 gives
        // trunc((10250 + 1023) / 1024) = 11, written "1.1K"; 0 stays 0.
        AppendNumber(out, WholeDigits(q, buffer), units.UnitDecimals, true, units.Separators);
        out += units.UnitLetter;
    } else {
        AppendNumber(out, WholeDigits(std::round(v), buffer), 0, true, units.Separators);
    }
    return out;
}

}  // namespace view
