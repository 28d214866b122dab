/*
 * Checks two comparisons of how results were made: SameCounting, which must ignore a cluster size
 * that has no effect, and PatternsOnlyIn, which lists the patterns of its first argument that its
 * second lacks.
 */
#include "tally/result_making.h"

#include <gtest/gtest.h>

using tally::Counting;
using tally::SizeValue;
using Patterns = std::vector<std::string>;

TEST(ResultMaking, WaysOfCountingAreTheSameOnlyWhenTheyGiveTheSameFigures) {
    const Counting exact{};
    const Counting clusters{SizeValue::Narrow(4096)};
    const Counting onDisk{{}, true};
    const Counting onDiskWithAField{SizeValue::Narrow(512), true};  // the field is not used
    const struct {
        Counting a, b;
        bool same;
    } cases[] = {
        {exact, exact, true},
        {clusters, clusters, true},
        {onDisk, onDisk, true},
        {exact, clusters, false},
        {clusters, {SizeValue::Narrow(8192)}, false},
        {onDisk, clusters, false},
        {onDisk, exact, false},
        {onDisk, onDiskWithAField, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tally::SameCounting(c.a, c.b), c.same);
        // Asked both ways round, since the answer must not depend on which side comes first.
        EXPECT_EQ(tally::SameCounting(c.b, c.a), c.same);
    }
}

TEST(ResultMaking, PatternsOnlyOneSideHasAreItsOwnInItsOrderOnce) {
    // In the fifth row "logs" is dropped because b has it, and the second "x" because the first is
    // already listed, which leaves "x", "c" in a's order.
    const struct {
        Patterns a, b, only;
    } cases[] = {
        {{}, {}, {}},
        {{"logs"}, {}, {"logs"}},
        {{}, {"logs"}, {}},
        {{"b", "a"}, {"a", "b"}, {}},  // the order does not matter
        {{"x", "logs", "x", "c"}, {"logs"}, {"x", "c"}},
        {{"Logs"}, {"logs"}, {"Logs"}},  // patterns are case-sensitive, as names are
    };
    for (const auto& c : cases) EXPECT_EQ(tally::PatternsOnlyIn(c.a, c.b), c.only);
}
