/*
 * Converts a size value to a 32-bit integer by way of extended precision.
 */
#include "tally/size_value.h"

#include <cmath>
#include <limits>

namespace tally {

std::int32_t SizeValue::TruncToInt32() const {
    const Extended t = std::trunc(Widen());
    // Clamping comes before the cast, which is undefined for out-of-range values; 2^40 gives
    // 2147483647.
    if (t >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (t <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}

}  // namespace tally
