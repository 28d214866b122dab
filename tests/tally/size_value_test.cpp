/*
 * Checks the conversions between long double and the six-byte SizeValue, along with its sums,
 * truncation and order keys. The first byte is the exponent, offset so that 129 stands for 2^0; 39
 * fraction bits follow, low byte first, and the top bit of the last byte is the sign. Known values
 * come first, then a slower reference built on frexp and ldexp is compared with the real
 * conversions on boundary and random values. The random seeds are fixed, so a failure repeats on
 * the next run.
 */
#include "tally/size_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using tally::Extended;
using tally::SizeValue;
using Bytes = std::array<std::uint8_t, 6>;

TEST(SizeValue, ConstantsHaveTheirValues) {
    const std::pair<SizeValue, Extended> cases[] = {
        {tally::kSizeOne, 1},           {tally::kSizeTen, 10},      {tally::kSizeHundred, 100},
        {tally::kSizeThousand, 1000},   {tally::kSizeKilo, 1024},   {tally::kSizeMega, 1048576},
        {tally::kSizeGiga, 1073741824}, {tally::kSizeMinusOne, -1},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(value.Widen(), expected);
        EXPECT_EQ(SizeValue::Narrow(expected).Bytes, value.Bytes) << double(expected);
    }
}

// An exponent byte of 0 means zero whatever the other bytes hold, and narrowing writes zero with
// clear bytes even for -0. The smallest magnitude that survives is 2^-128, with exponent byte 129
// - 128 = 1. Half of that becomes zero and is not an error.
TEST(SizeValue, ZeroForms) {
    EXPECT_EQ(SizeValue::Narrow(0).Bytes, (Bytes{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(SizeValue::Narrow(-0.0L).Bytes, (Bytes{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(SizeValue::FromBytes({0, 0xFF, 0x12, 0x34, 0x56, 0xFF}).Widen(), 0);
    EXPECT_EQ(SizeValue::Narrow(std::ldexp(Extended{1}, -129)).Bytes, (Bytes{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(SizeValue::Narrow(std::ldexp(Extended{1}, -128)).Bytes, (Bytes{1, 0, 0, 0, 0, 0}));
}

// A value keeps 40 significant bits, the leading one included, so 2^40 - 1 uses them fully and
// 2^40 needs just one of them.
TEST(SizeValue, WholeNumbersExactUpTo2Pow40) {
    for (std::int64_t n :
         {std::int64_t{2147483647}, std::int64_t{-2147483647} - 1, std::int64_t{123456789},
          (std::int64_t{1} << 40), (std::int64_t{1} << 40) - 1, std::int64_t{999999999999}}) {
        EXPECT_EQ(SizeValue::Narrow(Extended(n)).Widen(), Extended(n)) << n;
    }
    EXPECT_EQ(SizeValue::FromInt32(-5).Widen(), -5);
    // Summing byte counts stays exact below 2^40.
    SizeValue sum;
    // The final sum is 1000000007000, still under 2^40 = 1099511627776, so no addition on the way
    // rounds.
    for (int i = 0; i < 1000; ++i) sum += SizeValue::FromInt32(1000000007);
    EXPECT_EQ(sum.Widen(), Extended(1000000007) * 1000);
}

TEST(SizeValue, RoundsHalfAwayFromZeroAtTheFortiethBit) {
    const Extended two40 = std::ldexp(Extended{1}, 40);
    // 2^40 + 1 lies halfway between 2^40 and 2^40 + 2: rounds away from zero.
    EXPECT_EQ(SizeValue::Narrow(two40 + 1).Widen(), two40 + 2);
    EXPECT_EQ(SizeValue::Narrow(-(two40 + 1)).Widen(), -(two40 + 2));
    EXPECT_EQ(SizeValue::Narrow(two40 + 0.99L).Widen(), two40);  // below the half
    EXPECT_EQ(SizeValue::Narrow(two40 + 1.5L).Widen(), two40 + 2);
    // All-ones fraction plus a rounding bit carries into the exponent.
    const Extended allOnes = two40 - 1;  // 40 one bits
    // 2^40 - 0.5 lies halfway between its neighbours and rounds up to 2^40. That takes a 41st bit,
    // so the fraction becomes zero and the exponent byte rises from 129 + 39 to 129 + 40.
    const SizeValue carried = SizeValue::Narrow(allOnes + 0.5L);
    EXPECT_EQ(carried.Widen(), two40);
    EXPECT_EQ(carried.Bytes, (Bytes{129 + 40, 0, 0, 0, 0, 0}));
}

TEST(SizeValue, OverflowIsAnErrorTheCallerSees) {
    // The largest value has exponent byte 255, which is 2^126, and 39 fraction bits set. 2^127
    // would need 256, which does not fit the byte.
    const Extended largest = (2 - std::ldexp(Extended{1}, -39)) * std::ldexp(Extended{1}, 126);
    EXPECT_EQ(SizeValue::Narrow(largest).Widen(), largest);
    EXPECT_THROW(SizeValue::Narrow(std::ldexp(Extended{1}, 127)), tally::SizeOverflow);
    EXPECT_THROW(SizeValue::Narrow(-1e39L), tally::SizeOverflow);
    SizeValue big = SizeValue::Narrow(largest);
    EXPECT_THROW(big += big, tally::SizeOverflow);
}

TEST(SizeValue, TruncatesTowardZeroForPixels) {
    EXPECT_EQ(SizeValue::Narrow(12.9L).TruncToInt32(), 12);
    EXPECT_EQ(SizeValue::Narrow(-12.9L).TruncToInt32(), -12);
    // A value beyond the 32-bit range is held at the largest integer and does not wrap.
    EXPECT_EQ(SizeValue::Narrow(1e20L).TruncToInt32(), 2147483647);
}

namespace {

// The conversions as they were first written, on the floating-point library: the reference
// the bit-level ones must agree with on every value.
Bytes ReferenceNarrow(Extended x, bool& overflow) {
    overflow = false;
    Bytes out{};
    // The format has no pattern for NaN or infinity, so both count as overflow.
    if (std::isnan(x) || std::isinf(x)) {
        overflow = true;
        return out;
    }
    const bool negative = x < 0;
    const Extended magnitude = negative ? -x : x;
    // The cut is made before rounding: a value a hair under 2^-128 becomes zero, although rounding
    // could carry it up to the smallest exponent.
    if (magnitude < std::ldexp(Extended{1}, -128)) return out;
    int e = 0;
    const Extended m = std::frexp(magnitude, &e);
    // frexp gives a fraction from 0.5 up to but not including 1, so scaling by 2^64 puts the
    // leading bit at the top of the word. This is exact where Extended carries at least 64
    // significant bits.
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(m, 64));
    // Keeps the top 40 bits and adds the first dropped bit, which rounds a half away from zero.
    // The 23 bits below it cannot change the result.
    std::uint64_t kept = (mantissa >> 24) + ((mantissa >> 23) & 1);
    // The exponent from frexp is one above the power of two: 1 comes back as 0.5 with e = 1, which
    // gives 129.
    int exponent = e + 128;
    const std::uint64_t hidden = std::uint64_t{1} << 39;
    if (kept == (hidden << 1)) {
        kept = hidden;
        ++exponent;
    }
    // Tested after the carry, since rounding alone can push the largest exponent over the end.
    if (exponent > 255) {
        overflow = true;
        return out;
    }
    if (exponent < 1) return out;
    // The leading one is not stored, because a nonzero exponent implies it. Its place in the last
    // byte is what holds the sign.
    const std::uint64_t fraction = kept & (hidden - 1);
    out[0] = static_cast<std::uint8_t>(exponent);
    for (int i = 0; i < 5; ++i) out[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
    if (negative) out[5] |= 0x80;
    return out;
}

Extended ReferenceWiden(const Bytes& b) {
    if (b[0] == 0) return 0;
    // The sign bit is masked off before the fraction is put together from the high byte down.
    std::uint64_t fraction = b[5] & 0x7F;
    for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | b[i];
    const std::uint64_t hidden = std::uint64_t{1} << 39;
    // With exponent byte 129 and no fraction this is 2^39 * 2^-39 = 1.
    const Extended magnitude =
        std::ldexp(static_cast<Extended>(hidden | fraction), int{b[0]} - 129 - 39);
    return (b[5] & 0x80) ? -magnitude : magnitude;
}

// significand * 2^(power - 63): significand's top bit set gives a value in [2^power, 2^(power+1)).
Extended Make(std::uint64_t significand, int power, bool negative) {
    const Extended v = std::ldexp(static_cast<Extended>(significand), power - 63);
    return negative ? -v : v;
}

// Where the reference reports overflow, the real conversion must throw. Elsewhere the bytes must
// match exactly. A failed ASSERT leaves this helper but not the calling test, so the loops go on.
void ExpectNarrowAsReference(Extended x) {
    bool overflow = false;
    const Bytes expected = ReferenceNarrow(x, overflow);
    if (overflow) {
        EXPECT_THROW(SizeValue::Narrow(x), tally::SizeOverflow);
        return;
    }
    ASSERT_EQ(SizeValue::Narrow(x).Bytes, expected) << static_cast<double>(x);
}

}  // namespace

TEST(SizeValue, NarrowingIsExactlyTheReferenceAtEveryBoundary) {
    std::mt19937_64 random(4711);
    const std::uint64_t top = std::uint64_t{1} << 63;
    // The bits below the 40 kept: exactly half, just below and above it, none, all.
    const std::uint64_t lows[] = {0, 1, 0x7FFFFF, 0x800000, 0x800001, 0xFFFFFF};
    // The powers run past both ends: below -128 the result is zero, and from 127 on it is an
    // overflow. At 126 it depends on whether rounding carries.
    for (int power = -131; power <= 128; ++power) {
        for (const bool negative : {false, true}) {
            for (const std::uint64_t low : lows) {
                // The top 40 bits all ones carry into the exponent; the smallest does not.
                ExpectNarrowAsReference(Make(~std::uint64_t{0} << 24 | low, power, negative));
                ExpectNarrowAsReference(Make(top | low, power, negative));
                for (int k = 0; k < 200; ++k) {
                    // The random part fills the 40 kept bits with the leading one set and leaves
                    // the low 24 clear, so that low alone decides the rounding.
                    const std::uint64_t high = (random() | top) & ~std::uint64_t{0xFFFFFF};
                    ExpectNarrowAsReference(Make(high | low, power, negative));
                }
            }
            for (int k = 0; k < 8000; ++k)
                ExpectNarrowAsReference(Make(random() | top, power, negative));
        }
    }
    ExpectNarrowAsReference(0);
    ExpectNarrowAsReference(-0.0L);
    ExpectNarrowAsReference(std::numeric_limits<Extended>::denorm_min());
    ExpectNarrowAsReference(std::numeric_limits<Extended>::max());
    ExpectNarrowAsReference(std::numeric_limits<Extended>::infinity());
    ExpectNarrowAsReference(std::numeric_limits<Extended>::quiet_NaN());
}

TEST(SizeValue, WideningIsExactlyTheReferenceForEveryExponent) {
    std::mt19937_64 random(1147);
    for (int exponent = 0; exponent <= 255; ++exponent) {
        for (int k = 0; k < 8000; ++k) {
            const std::uint64_t bits = random();
            Bytes b{};
            b[0] = static_cast<std::uint8_t>(exponent);
            // The last byte is random too, so both signs occur. At exponent 0 this leaves stray
            // bits that must still read as zero.
            for (int i = 1; i < 6; ++i) b[i] = static_cast<std::uint8_t>(bits >> (8 * i));
            if (k == 0) b[1] = b[2] = b[3] = b[4] = b[5] = 0;           // no fraction
            if (k == 1) b[1] = b[2] = b[3] = b[4] = 0xFF, b[5] = 0x7F;  // every fraction bit
            const Extended got = SizeValue::FromBytes(b).Widen();
            const Extended expected = ReferenceWiden(b);
            ASSERT_EQ(got, expected) << exponent;
            // Comparing the values alone would let -0 pass for 0, so the signs are compared as
            // well.
            ASSERT_EQ(std::signbit(got), std::signbit(expected)) << exponent;
        }
    }
}

TEST(SizeValue, OrderKeysOrderAsTheValuesDo) {
    std::mt19937_64 random(2213);
    std::vector<SizeValue> values = {SizeValue::FromBytes({0, 0, 0, 0, 0, 0x80}),  // -0
                                     SizeValue::FromBytes({0, 9, 9, 9, 9, 9}),     // 0
                                     tally::kSizeMinusOne, tally::kSizeOne, tally::kSizeGiga};
    for (int k = 0; k < 4000; ++k) {
        const std::uint64_t bits = random();
        Bytes b{};
        for (int i = 0; i < 6; ++i) b[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        values.push_back(SizeValue::FromBytes(b));
    }
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        const SizeValue a = values[i];
        const SizeValue b = values[i + 1];
        const Extended wide = a.Widen() - b.Widen();
        const std::int64_t key = a.OrderKey() - b.OrderKey();
        // Only the signs of the two differences are compared, because keys and values have
        // different scales. The first pair is a negative zero against a zero with stray fraction
        // bytes, and their keys must be equal.
        ASSERT_EQ((wide > 0) - (wide < 0), (key > 0) - (key < 0))
            << double(a.Widen()) << " / " << double(b.Widen());
    }
}
