// Sizes as du -h writes them: the number itself below 1024, else rounded up to one decimal
// under ten and to a whole number from ten on, moving to the next unit at 1024.
#include "script_output/human_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(HumanSize, RoundsUpAsDuDoes) {
    constexpr std::int64_t K = 1024, M = K * K, G = M * K;
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {1023, "1023"},
        {1024, "1.0K"},
        {1025, "1.1K"},
        {1536, "1.5K"},
        {10 * K - 1, "10K"},
        {10 * K, "10K"},
        {10 * K + 1, "11K"},
        {1023 * K, "1023K"},
        {1023 * K + 1, "1.0M"},
        {23 * M, "23M"},
        {4 * G, "4.0G"},
        {4 * G + 1, "4.1G"},
        {1500000, "1.5M"},
        {std::numeric_limits<std::int64_t>::max(), "8.0E"},
        {-1536, "-1.5K"},
        {std::numeric_limits<std::int64_t>::min(), "-8.0E"},
    };
    for (const auto& c : cases) EXPECT_EQ(script_output::HumanSize(c.bytes), c.text) << c.bytes;
}

}  // namespace
