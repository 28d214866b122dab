#include "script_output/human_size.h"

namespace script_output {

namespace {

// The magnitude, rounded up to the unit of its size.
std::string HumanMagnitude(std::uint64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes);
    constexpr char kUnits[] = "KMGTPE";
    std::uint64_t unit = 1024;
    for (const char letter : std::string_view(kUnits, 6)) {
        const std::uint64_t whole = bytes / unit;
        const std::uint64_t rest = bytes % unit;
        if (whole < 10) {
            // Tenths, rounded up: rest * 10 stays below 10 * 2^60, inside 64 bits.
            const std::uint64_t tenths = whole * 10 + (rest * 10 + unit - 1) / unit;
            if (tenths < 100)
                return std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10) + letter;
            return std::string("10") + letter;
        }
        const std::uint64_t rounded = whole + (rest != 0 ? 1 : 0);
        // 1024 of a unit is one of the next (as du writes 1.0M, not 1024K).
        if (rounded < 1024 || letter == 'E') return std::to_string(rounded) + letter;
        unit *= 1024;
    }
    return {};
}

}  // namespace

std::string HumanSize(std::int64_t bytes) {
    if (bytes >= 0) return HumanMagnitude(static_cast<std::uint64_t>(bytes));
    return '-' + HumanMagnitude(0 - static_cast<std::uint64_t>(bytes));
}

}  // namespace script_output
