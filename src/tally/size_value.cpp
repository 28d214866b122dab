#include "tally/size_value.h"

#include <cmath>
#include <limits>

namespace tally {

namespace {
constexpr int kBias = 129;
constexpr std::uint64_t kHidden = std::uint64_t{1} << 39;  // the leading 1, not stored
}  // namespace

SizeValue SizeValue::Narrow(Extended x) {
    if (std::isnan(x) || std::isinf(x)) throw SizeOverflow();
    const bool negative = x < 0;
    const Extended magnitude = negative ? -x : x;
    SizeValue v;
    if (magnitude < std::ldexp(Extended{1}, -128)) return v;

    int e = 0;
    const Extended m = std::frexp(magnitude, &e);  // magnitude = m * 2^e, 0.5 <= m < 1
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(m, 64));  // exact, top bit set
    std::uint64_t kept = (mantissa >> 24) + ((mantissa >> 23) & 1);
    int exponent = e + 128;
    if (kept == (kHidden << 1)) {
        kept = kHidden;
        ++exponent;
    }
    if (exponent > 255) throw SizeOverflow();
    if (exponent < 1) return v;

    const std::uint64_t fraction = kept & (kHidden - 1);
    v.Bytes[0] = static_cast<std::uint8_t>(exponent);
    for (int i = 0; i < 5; ++i) v.Bytes[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
    if (negative) v.Bytes[5] |= 0x80;
    return v;
}

Extended SizeValue::Widen() const {
    if (IsZero()) return 0;
    std::uint64_t fraction = Bytes[5] & 0x7F;
    for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | Bytes[i];
    const Extended magnitude =
        std::ldexp(static_cast<Extended>(kHidden | fraction), int{Bytes[0]} - kBias - 39);
    return (Bytes[5] & 0x80) ? -magnitude : magnitude;
}

std::int32_t SizeValue::TruncToInt32() const {
    const Extended t = std::trunc(Widen());
    if (t >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (t <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}

}  // namespace tally
