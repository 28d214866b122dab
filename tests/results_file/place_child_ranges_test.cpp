/*
 * Checks PlaceChildRanges against a slow reference. Each of 200 rounds fills two tables with the
 * same random tree in depth-first order, runs PlaceChildRanges on one and QuadraticPlace on the
 * other, then compares them record by record. The generator is copied before the first fill, since
 * both tables must draw the same numbers.
 */
#include <gtest/gtest.h>

#include <random>

#include "../testing/scripted_messages.h"
#include "results_file/comparison.h"
#include "tally/sort_dirs.h"

namespace {

constexpr std::int32_t kNoChildFirst = 2147418112;

// Records in depth-first order with Parent from the levels, as the rebuild reads them.
void RandomRows(tally::DirectoryResult& r, std::mt19937& rng, int count) {
    r.FreeDirRecords();
    std::vector<std::int32_t> atLevel = {-1, 0};
    for (std::int32_t i = 0; i < count; ++i) {
        const int level =
            i == 0 ? 1 : 2 + static_cast<int>(rng() % (atLevel.size() - 1));  // 2..last + 1
        // Shrinking drops the deeper levels of the branch just left, so the next row can go at
        // most one level below this one: after a row of level 2 the size is 3, and the next level
        // is 2 or 3.
        atLevel.resize(static_cast<std::size_t>(level) + 1);
        tally::TDirRecord& rec = *r.GetDirRecord(i);
        rec = {};
        rec.Level = static_cast<std::int16_t>(level);
        rec.Parent = level > 1 ? atLevel[level - 1] : -1;
        atLevel[level] = i;
        rec.OwnFiles = i;  // tells the records apart
        rec.FirstChild = kNoChildFirst;
        rec.LastChild = 0;
        // GCC 12 warns of an overlapping copy inside "literal" + std::string (its bug 105329);
        // the copy is std::string's own and sound.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        r.SetName(rec, "n" + std::to_string(i));
#pragma GCC diagnostic pop
    }
}

// New positions and moves exactly as the passes over the whole table describe them.
void QuadraticPlace(tally::DirectoryResult& r) {
    std::vector<std::int32_t> pos(static_cast<std::size_t>(r.LastIndex()) + 1, 0);
    std::int32_t counter = 0;
    for (std::int32_t k = 0; k <= r.LastIndex(); ++k) {
        for (std::int32_t m = k + 1; m <= r.LastIndex(); ++m) {
            // Children are numbered parent by parent in the old order. Parents -1, 0, 1, 0 give
            // the positions 0, 1, 3, 2, so the root's range becomes 1-2 and record 1's 3-3.
            if (r.Record(m).Parent == k) pos[m] = ++counter;
        }
    }
    // Starts at 1 because the root's Parent is -1 and names no record.
    for (std::int32_t m = 1; m <= r.LastIndex(); ++m) {
        tally::TDirRecord& p = r.EditRecord(r.Record(m).Parent);
        p.FirstChild = std::min(p.FirstChild, pos[m]);
        p.LastChild = std::max(p.LastChild, pos[m]);
    }
    for (bool moved = true; moved;) {
        moved = false;
        for (std::int32_t i = 1; i <= r.LastIndex(); ++i) {
            const std::int32_t t = pos[i];
            if (t == i) continue;
            // Each swap brings one record to its final place, so the loop ends. A target that
            // already holds its own record would mean two records with one position, and the
            // swapping would go on forever.
            ASSERT_NE(pos[t], t);
            tally::SwapDirRecords(r.EditRecord(i), r.EditRecord(t));
            std::swap(pos[i], pos[t]);
            moved = true;
        }
    }
}

TEST(PlaceChildRanges, GivesTheTableOfThePassesOverTheWholeTable) {
    testing_support::ScriptedMessages messages;
    std::mt19937 rng(7);
    for (int n = 0; n < 200; ++n) {
        tally::DirectoryResult linear;
        tally::DirectoryResult passes;
        const int count = 1 + static_cast<int>(rng() % 300);
        std::mt19937 same = rng;
        RandomRows(linear, rng, count);
        RandomRows(passes, same, count);
        results_file::PlaceChildRanges(linear);
        QuadraticPlace(passes);
        for (std::int32_t i = 0; i < count; ++i) {
            const tally::TDirRecord& a = linear.Record(i);
            const tally::TDirRecord& b = passes.Record(i);
            ASSERT_EQ(a.OwnFiles, b.OwnFiles) << n << " at " << i;
            ASSERT_EQ(a.FirstChild, b.FirstChild) << n << " at " << i;
            ASSERT_EQ(a.LastChild, b.LastChild) << n << " at " << i;
            ASSERT_EQ(a.Level, b.Level);
            ASSERT_EQ(a.Name.View(), b.Name.View());
        }
    }
    EXPECT_TRUE(messages.Calls.empty());
}

}  // namespace
