#pragma once
// Number texts with the regional separators, as the results list and its scale write them.

#include <array>
#include <string>
#include <string_view>

#include "platform/regional.h"
#include "tally/size_value.h"

namespace view {

// The separators of number texts, in UTF-8.
struct NumberSeparators {
    std::string Decimal = ".";
    std::string Thousand;  // empty: none
};
// Those of regional settings; the decimal one is "." when they give none.
NumberSeparators SeparatorsOf(const platform::RegionalSettings& regional);

// Appends digits / 10^decimals (digits: an exact whole number >= 0 in decimal) with
// exactly `decimals` digits after sep's decimal separator and, when grouped, its thousands
// separator between groups of three. The value is first rounded half away from zero to
// 15 significant digits; more than 15 integer digits are written in exponent form
// ("1.23E17").
void AppendNumber(std::string& out, std::string_view digits, int decimals, bool grouped,
                  const NumberSeparators& sep);

// The decimal digits of a whole value >= 0, written into buffer.
std::string_view WholeDigits(tally::Extended whole, std::array<char, 128>& buffer);

// value in fixed-point with `decimals` digits (rounded half away from zero), sep's decimal
// separator and no thousands separator; a negative value keeps its "-".
std::string FixedText(tally::Extended value, int decimals, const NumberSeparators& sep);

}  // namespace view
