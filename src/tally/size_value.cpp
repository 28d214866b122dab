#include "tally/size_value.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace tally {

namespace {

constexpr int kBias = 129;
constexpr std::uint64_t kHidden = std::uint64_t{1} << 39;  // the leading 1, not stored
// The x87 extended format: a 64-bit significand with its leading 1 stored, a 15-bit
// exponent biased by 16383, and the sign above it.
constexpr int kExtendedBias = 16383;
static_assert(std::numeric_limits<Extended>::digits == 64, "Extended must be x87 80-bit");

struct ExtendedBits {
    std::uint64_t Significand;
    std::uint16_t SignAndExponent;
};

ExtendedBits BitsOf(Extended x) {
    ExtendedBits b{};
    std::memcpy(&b.Significand, &x, sizeof b.Significand);
    std::memcpy(&b.SignAndExponent, reinterpret_cast<const char*>(&x) + 8,
                sizeof b.SignAndExponent);
    return b;
}

Extended FromBits(ExtendedBits b) {
    Extended x = 0;
    std::memcpy(&x, &b.Significand, sizeof b.Significand);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &b.SignAndExponent, sizeof b.SignAndExponent);
    return x;
}

}  // namespace

// Both directions work on the bits, so they are exact and need no library call.
SizeValue SizeValue::Narrow(Extended x) {
    if (std::isnan(x) || std::isinf(x)) throw SizeOverflow();
    const ExtendedBits b = BitsOf(x);
    const bool negative = (b.SignAndExponent & 0x8000) != 0;
    const int biased = b.SignAndExponent & 0x7FFF;
    SizeValue v;
    // Zero, and every magnitude below 2^-128 (the denormals among them), becomes zero.
    if (biased == 0 || b.Significand == 0) return v;
    const int e = biased - kExtendedBias;  // magnitude in [2^e, 2^(e+1))
    if (e < -128) return v;

    // The top 40 bits, rounded half away from zero at the bit below them.
    std::uint64_t kept = (b.Significand >> 24) + ((b.Significand >> 23) & 1);
    int exponent = e + kBias;
    if (kept == (kHidden << 1)) {
        kept = kHidden;
        ++exponent;
    }
    if (exponent > 255) throw SizeOverflow();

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
    const int biased = int{Bytes[0]} - kBias + kExtendedBias;
    const auto sign = static_cast<std::uint16_t>((Bytes[5] & 0x80) ? 0x8000 : 0);
    return FromBits({(kHidden | fraction) << 24, static_cast<std::uint16_t>(sign | biased)});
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
