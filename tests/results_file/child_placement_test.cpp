// Where the rows of a merged comparison go: each directory's children together, one
// directory after the other in row order, as passes over the whole table place them.
#include "results_file/child_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The parents of `count` rows in depth-first order, from random levels (-1 for the root).
std::vector<std::int32_t> RandomParents(std::mt19937& rng, int count) {
    std::vector<std::int32_t> parents;
    std::vector<std::int32_t> atLevel = {-1, 0};
    for (std::int32_t i = 0; i < count; ++i) {
        const int level =
            i == 0 ? 1 : 2 + static_cast<int>(rng() % (atLevel.size() - 1));  // 2..last + 1
        atLevel.resize(static_cast<std::size_t>(level) + 1);
        parents.push_back(level > 1 ? atLevel[level - 1] : -1);
        atLevel[level] = i;
    }
    return parents;
}

struct Placed {
    std::vector<std::int32_t> At;  // by row
    std::vector<results_file::ChildPlacement::Range> Children;
};

// A pass over all rows for each row, numbering its children in turn.
Placed QuadraticPlace(const std::vector<std::int32_t>& parents) {
    const auto n = static_cast<std::int32_t>(parents.size());
    Placed placed{std::vector<std::int32_t>(parents.size(), 0),
                  std::vector<results_file::ChildPlacement::Range>(parents.size(), {1, 0})};
    std::int32_t counter = 0;
    for (std::int32_t k = 0; k < n; ++k) {
        placed.Children[k] = {counter + 1, counter};
        for (std::int32_t m = k + 1; m < n; ++m) {
            if (parents[m] != k) continue;
            placed.At[m] = ++counter;
            placed.Children[k].Last = counter;
        }
    }
    return placed;
}

TEST(ChildPlacement, PlacesEveryRowAsPassesOverTheWholeTableDo) {
    std::mt19937 rng(7);
    for (int n = 0; n < 200; ++n) {
        const std::vector<std::int32_t> parents =
            RandomParents(rng, 1 + static_cast<int>(rng() % 300));
        const Placed expected = QuadraticPlace(parents);
        results_file::ChildPlacement placement;
        for (const std::int32_t parent : parents) placement.Count(parent);
        placement.Finish();
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(parents.size()); ++i) {
            const results_file::ChildPlacement::Range children = placement.ChildrenOf(i);
            const bool none = expected.Children[i].First > expected.Children[i].Last;
            ASSERT_EQ(children.First > children.Last, none) << n << " at " << i;
            if (!none) {
                ASSERT_EQ(children.First, expected.Children[i].First) << n << " at " << i;
                ASSERT_EQ(children.Last, expected.Children[i].Last) << n << " at " << i;
            }
            ASSERT_EQ(placement.Place(i, parents[i]), expected.At[i]) << n << " at " << i;
        }
    }
}

}  // namespace
