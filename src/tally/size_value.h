#pragma once
// The 6-byte size value that holds every byte count, total, threshold and cluster size,
// in memory and in results files: exponent byte (bias 129, 0 = zero), 39-bit fraction,
// sign in the top bit of byte 5. Every whole number up to 2^40 is exact.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace tally {

// Extended precision: the x87 80-bit format (64-bit mantissa) on x86-64 Linux.
using Extended = long double;

// Raised when a result does not fit a size value (magnitude 2^127 and above).
struct SizeOverflow : std::overflow_error {
    SizeOverflow() : std::overflow_error("floating point overflow") {}
};

class SizeValue {
public:
    std::array<std::uint8_t, 6> Bytes{};  // bytes 0..5 exactly as stored

    constexpr SizeValue() = default;
    static constexpr SizeValue FromBytes(std::array<std::uint8_t, 6> b) {
        SizeValue v;
        v.Bytes = b;
        return v;
    }
    static SizeValue FromInt32(std::int32_t n) { return Narrow(n); }
    // A count of bytes (exact up to 2^40, rounded above).
    static SizeValue FromCount(std::int64_t n) { return Narrow(static_cast<Extended>(n)); }

    // Narrows with rounding half away from zero at the 40th significant bit; magnitudes
    // below 2^-128 become zero. Throws SizeOverflow when the exponent does not fit.
    static SizeValue Narrow(Extended x);
    Extended Widen() const;

    bool IsZero() const { return Bytes[0] == 0; }
    bool IsNegative() const { return !IsZero() && (Bytes[5] & 0x80); }
    // An integer that orders size values as their values do: the exponent and fraction
    // bits, negated for a negative value; 0 for zero.
    std::int64_t OrderKey() const {
        if (IsZero()) return 0;
        std::int64_t fraction = Bytes[5] & 0x7F;
        for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | Bytes[i];
        const std::int64_t magnitude = (std::int64_t{Bytes[0]} << 39) | fraction;
        return (Bytes[5] & 0x80) ? -magnitude : magnitude;
    }
    // Truncated toward zero and clamped to the 32-bit range (pixel positions).
    std::int32_t TruncToInt32() const;

    SizeValue& operator+=(SizeValue other) { return *this = Narrow(Widen() + other.Widen()); }
    SizeValue& operator-=(SizeValue other) { return *this = Narrow(Widen() - other.Widen()); }
    SizeValue operator-() const { return Narrow(-Widen()); }
    // Compared by value, through the order key: no widening.
    friend bool operator==(SizeValue a, SizeValue b) { return a.OrderKey() == b.OrderKey(); }
    friend auto operator<=>(SizeValue a, SizeValue b) { return a.OrderKey() <=> b.OrderKey(); }
};

inline constexpr SizeValue kSizeOne = SizeValue::FromBytes({0x81, 0, 0, 0, 0, 0});
inline constexpr SizeValue kSizeTen = SizeValue::FromBytes({0x84, 0, 0, 0, 0, 0x20});
inline constexpr SizeValue kSizeHundred = SizeValue::FromBytes({0x87, 0, 0, 0, 0, 0x48});
inline constexpr SizeValue kSizeThousand = SizeValue::FromBytes({0x8A, 0, 0, 0, 0, 0x7A});
inline constexpr SizeValue kSizeKilo = SizeValue::FromBytes({0x8B, 0, 0, 0, 0, 0});
inline constexpr SizeValue kSizeMega = SizeValue::FromBytes({0x95, 0, 0, 0, 0, 0});
inline constexpr SizeValue kSizeGiga = SizeValue::FromBytes({0x9F, 0, 0, 0, 0, 0});
inline constexpr SizeValue kSizeMinusOne = SizeValue::FromBytes({0x81, 0, 0, 0, 0, 0x80});
// 2^100: no drive holds that much, and a results file holding a size of that magnitude or
// more is damaged. Below it every total of a full table fits a size value.
inline constexpr SizeValue kSizeBound = SizeValue::FromBytes({0xE5, 0, 0, 0, 0, 0});
// 2^64: the largest cluster a size text may give. A directory's entries, each rounded up
// to it, stay below kSizeBound.
inline constexpr SizeValue kLargestCluster = SizeValue::FromBytes({0xC1, 0, 0, 0, 0, 0});

namespace size_value_bits {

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

inline ExtendedBits BitsOf(Extended x) {
    ExtendedBits b{};
    std::memcpy(&b.Significand, &x, sizeof b.Significand);
    std::memcpy(&b.SignAndExponent, reinterpret_cast<const char*>(&x) + 8,
                sizeof b.SignAndExponent);
    return b;
}

inline Extended FromBits(ExtendedBits b) {
    Extended x = 0;
    std::memcpy(&x, &b.Significand, sizeof b.Significand);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &b.SignAndExponent, sizeof b.SignAndExponent);
    return x;
}

}  // namespace size_value_bits

// Both directions work on the bits, so they are exact and need no library call; inline,
// since every sum and comparison of sizes goes through them.
inline SizeValue SizeValue::Narrow(Extended x) {
    using namespace size_value_bits;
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

inline Extended SizeValue::Widen() const {
    using namespace size_value_bits;
    if (IsZero()) return 0;
    std::uint64_t fraction = Bytes[5] & 0x7F;
    for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | Bytes[i];
    const int biased = int{Bytes[0]} - kBias + kExtendedBias;
    const auto sign = static_cast<std::uint16_t>((Bytes[5] & 0x80) ? 0x8000 : 0);
    return FromBits({(kHidden | fraction) << 24, static_cast<std::uint16_t>(sign | biased)});
}

}  // namespace tally
