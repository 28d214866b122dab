#include "tally/size_value.h"

#include <gtest/gtest.h>

#include <cmath>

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

TEST(SizeValue, ZeroForms) {
    EXPECT_EQ(SizeValue::Narrow(0).Bytes, (Bytes{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(SizeValue::Narrow(-0.0L).Bytes, (Bytes{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(SizeValue::FromBytes({0, 0xFF, 0x12, 0x34, 0x56, 0xFF}).Widen(), 0);
    EXPECT_EQ(SizeValue::Narrow(std::ldexp(Extended{1}, -129)).Bytes, (Bytes{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(SizeValue::Narrow(std::ldexp(Extended{1}, -128)).Bytes, (Bytes{1, 0, 0, 0, 0, 0}));
}

TEST(SizeValue, WholeNumbersExactUpTo2Pow40) {
    for (std::int64_t n :
         {std::int64_t{2147483647}, std::int64_t{-2147483647} - 1, std::int64_t{123456789},
          (std::int64_t{1} << 40), (std::int64_t{1} << 40) - 1, std::int64_t{999999999999}}) {
        EXPECT_EQ(SizeValue::Narrow(Extended(n)).Widen(), Extended(n)) << n;
    }
    EXPECT_EQ(SizeValue::FromInt32(-5).Widen(), -5);
    // Summing byte counts stays exact below 2^40.
    SizeValue sum;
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
    const SizeValue carried = SizeValue::Narrow(allOnes + 0.5L);
    EXPECT_EQ(carried.Widen(), two40);
    EXPECT_EQ(carried.Bytes, (Bytes{129 + 40, 0, 0, 0, 0, 0}));
}

TEST(SizeValue, OverflowIsAnErrorTheCallerSees) {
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
    EXPECT_EQ(SizeValue::Narrow(1e20L).TruncToInt32(), 2147483647);
}
