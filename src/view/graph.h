#pragma once
// The arithmetic of the graph scale that needs no canvas.

#include <cstdint>
#include <string>

#include "tally/size_value.h"
#include "view/text/number_text.h"

namespace view {

// A raw scale step rounded up to 2, 5 or 10 times a power of ten by its leading digit
// (1 -> 2, 137 -> 200, 200 -> 500, 500 -> 1000, 99.3 -> 199 -> 100).
tally::Extended SimpleStep(tally::Extended raw);

// A step above 1000 turned from powers of ten to powers of 1024 (2000 -> 2048); unit
// receives 1, 1024, 1024^2 or 1024^3.
tally::Extended BinaryStep(tally::Extended step, tally::Extended& unit);

// A scale label with decimals (0 or 1) in K, M or G. belowOne: every label of this side
// so far begins with 0; read, and cleared by a label that does not.
std::string FormatScaleLabel(tally::Extended value, std::int16_t decimals,
                             const NumberSeparators& sep, bool& belowOne);

// Truncated toward zero, clamped to the 32-bit range (NaN gives 0).
std::int32_t TruncToPixels(tally::Extended value);

}  // namespace view
