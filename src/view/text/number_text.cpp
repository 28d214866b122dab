/*
 * Writes numbers from their decimal digits, so that separators, grouping and precision do not
 * depend on the C or C++ locale. A value is first scaled to a whole number, WholeDigits turns that
 * into digits, and AppendNumber limits them to the precision, then chooses between plain and
 * exponent form. Signs are left to the callers: the digits are those of a value of zero or more.
 */
#include "view/text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace view {

namespace {

constexpr int kPrecision = 15;

// Rounds digits (more than kPrecision of them) half away from zero at the kPrecision-th
// digit into buffer, zeros after it; a carry out of the top adds a digit.
std::string_view RoundToPrecision(std::string_view digits, std::array<char, 128>& buffer) {
    // Slot 0 of buffer is kept for a carry, so at most 127 digits fit after it.
    const std::size_t n = std::min(digits.size(), buffer.size() - 1);
    std::memcpy(buffer.data() + 1, digits.data(), kPrecision);
    std::memset(buffer.data() + 1 + kPrecision, '0', n - kPrecision);
    buffer[0] = '0';
    if (digits[kPrecision] >= '5') {
        // buffer is shifted by one, so index kPrecision is the last digit kept. The '0' in slot 0
        // ends the loop at the latest: fifteen 9s and a 5 become a 1 and sixteen zeros.
        int i = kPrecision;
        while (buffer[i] == '9') buffer[i--] = '0';
        ++buffer[i];
    }
    if (buffer[0] == '0') return {buffer.data() + 1, n};
    return {buffer.data(), n + 1};
}

void AppendExponentForm(std::string& out, std::string_view digits, int exponent,
                        const NumberSeparators& sep) {
    std::string_view mantissa = digits.substr(0, kPrecision);
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.remove_suffix(1);
    out += mantissa[0];
    if (mantissa.size() > 1) {
        out += sep.Decimal;
        out.append(mantissa.substr(1));
    }
    out += 'E';
    out += std::to_string(exponent);
}

void AppendGrouped(std::string& out, std::string_view integer, bool grouped,
                   const NumberSeparators& sep) {
    if (!grouped || sep.Thousand.empty()) {
        out.append(integer);
        return;
    }
    std::size_t head = integer.size() % 3;
    // Seven digits start with a group of one, "1" then "234" and "567"; six would give 0, and a
    // full first group avoids a leading separator.
    if (head == 0) head = 3;
    out.append(integer.substr(0, head));
    for (std::size_t i = head; i < integer.size(); i += 3) {
        out += sep.Thousand;
        out.append(integer.substr(i, 3));
    }
}

}  // namespace

std::string_view WholeDigits(tally::Extended whole, std::array<char, 128>& buffer) {
    // Written as a negation so that NaN also gives "0".
    if (!(whole >= 1)) return "0";
    // This is 2^64: below it the cast to uint64_t is defined, above it snprintf takes over.
    if (whole < 18446744073709551616.0L) {
        const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                     static_cast<std::uint64_t>(whole));
        return {buffer.data(), static_cast<std::size_t>(r.ptr - buffer.data())};
    }
    const int n = std::snprintf(buffer.data(), buffer.size(), "%.0Lf", whole);
    return {buffer.data(),
            static_cast<std::size_t>(std::clamp(n, 1, static_cast<int>(buffer.size()) - 1))};
}

NumberSeparators SeparatorsOf(const platform::RegionalSettings& regional) {
    return {regional.DecimalSeparator.isEmpty() ? std::string(".")
                                                : regional.DecimalSeparator.toStdString(),
            regional.ThousandSeparator.toStdString()};
}

void AppendNumber(std::string& out, std::string_view digits, int decimals, bool grouped,
                  const NumberSeparators& sep) {
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    // Declared out here because digits may point into it until the end of the function.
    std::array<char, 128> rounded;
    if (digits.size() > kPrecision) digits = RoundToPrecision(digits, rounded);
    const int n = static_cast<int>(digits.size());
    // Counted after rounding, so a carry digit is included. Digits "5" with three decimals give
    // -2: "0", the separator, two zeros and "5", that is 0.005.
    const int integerDigits = n - decimals;
    if (integerDigits > kPrecision) {
        AppendExponentForm(out, digits, integerDigits - 1, sep);
        return;
    }
    if (integerDigits <= 0) {
        out += '0';
    } else {
        AppendGrouped(out, digits.substr(0, integerDigits), grouped, sep);
    }
    if (decimals <= 0) return;
    out += sep.Decimal;
    if (integerDigits < 0) out.append(static_cast<std::size_t>(-integerDigits), '0');
    out.append(digits.substr(std::max(integerDigits, 0)));
}

std::string FixedText(tally::Extended value, int decimals, const NumberSeparators& sep) {
    std::string out;
    if (value < 0) {
        out += '-';
        value = -value;
    }
    std::array<char, 128> buffer;
    // For -1.25 with one decimal, 12.5 rounds to 13 and the text is "-1.3".
    AppendNumber(out, WholeDigits(std::round(value * std::pow(10.0L, decimals)), buffer), decimals,
                 false, sep);
    return out;
}

}  // namespace view
