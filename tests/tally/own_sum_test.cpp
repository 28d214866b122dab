#include "tally/own_sum.h"

#include <gtest/gtest.h>

#include <random>

using tally::OwnSum;
using tally::SizeValue;

// Whole bytes or not, the sum is the one size-value additions in the same order make: below
// 2^40, across it (where additions start to round), with clusters whole, fractional and huge.
TEST(OwnSum, SumsAsSizeValueAdditionsInTheSameOrder) {
    const long double clusters[] = {0, 1, 3, 4096, 0.5L, 1e6L + 0.25L, 0x1p41L, 0x1p64L};
    const std::int64_t starts[] = {0, 4096, (std::int64_t{1} << 40) - 5};
    for (const long double c : clusters) {
        const SizeValue cluster = SizeValue::Narrow(c);
        for (const std::int64_t start : starts) {
            std::mt19937_64 random(static_cast<std::uint64_t>(start) + 7);
            OwnSum sum(SizeValue::FromCount(start), cluster);
            SizeValue expected = SizeValue::FromCount(start);
            for (int i = 0; i < 3000; ++i) {
                const std::uint64_t pick = random();
                // Mostly small sizes, now and then one near or beyond 2^40.
                const std::int64_t size = pick % 97 == 0
                                              ? static_cast<std::int64_t>(pick >> 22)
                                              : static_cast<std::int64_t>(pick % 1000003);
                switch (pick % 3) {
                    case 0:
                        sum.AddRounded(size);
                        expected += tally::Rounded(size, cluster);
                        break;
                    case 1:
                        sum.Add(size);
                        expected += SizeValue::FromCount(size);
                        break;
                    default:
                        sum.AddCluster();
                        expected += cluster;
                }
                ASSERT_EQ(sum.Value().Bytes, expected.Bytes)
                    << "cluster " << double(c) << ", start " << start << ", entry " << i;
            }
        }
    }
}
