#pragma once
// The 6-byte size value that holds every byte count, total, threshold and cluster size,
// in memory and in results files: exponent byte (bias 129, 0 = zero), 39-bit fraction,
// sign in the top bit of byte 5. Every whole number up to 2^40 is exact.

#include <array>
#include <cstdint>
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

    // Narrows with rounding half away from zero at the 40th significant bit; magnitudes
    // below 2^-128 become zero. Throws SizeOverflow when the exponent does not fit.
    static SizeValue Narrow(Extended x);
    Extended Widen() const;

    bool IsZero() const { return Bytes[0] == 0; }
    bool IsNegative() const { return !IsZero() && (Bytes[5] & 0x80); }
    // Truncated toward zero and clamped to the 32-bit range (pixel positions).
    std::int32_t TruncToInt32() const;

    SizeValue& operator+=(SizeValue other) { return *this = Narrow(Widen() + other.Widen()); }
    SizeValue& operator-=(SizeValue other) { return *this = Narrow(Widen() - other.Widen()); }
    SizeValue operator-() const { return Narrow(-Widen()); }
    friend bool operator==(SizeValue a, SizeValue b) { return a.Widen() == b.Widen(); }
    friend auto operator<=>(SizeValue a, SizeValue b) { return a.Widen() <=> b.Widen(); }
};

inline constexpr SizeValue kSizeOne = SizeValue::FromBytes({0x81, 0, 0, 0, 0, 0});
inline constexpr SizeValue kSizeTen = SizeValue::FromBytes({0x84, 0, 0, 0, 0, 0x20});
inline constexpr SizeValue kSizeHundred = SizeValue::FromBytes({0x87, 0, 0, 0, 0, 0x48});
inline constexpr SizeValue kSizeThousand = SizeValue::FromBytes({0x8A, 0, 0, 0, 0, 0x7A});
inline constexpr SizeValue kSizeKilo = SizeValue::FromBytes({0x8B, 0, 0, 0, 0, 0});
inline constexpr SizeValue kSizeMega = SizeValue::FromBytes({0x95, 0, 0, 0, 0, 0});
inline constexpr SizeValue kSizeGiga = SizeValue::FromBytes({0x9F, 0, 0, 0, 0, 0});
inline constexpr SizeValue kSizeMinusOne = SizeValue::FromBytes({0x81, 0, 0, 0, 0, 0x80});

}  // namespace tally
