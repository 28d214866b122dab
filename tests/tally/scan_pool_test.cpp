/*
 * Checks the order in which a ScanPool hands out items when its owner and others take from
 * opposite ends. The owner adds groups and takes from the newest with TakeNext, while TakeOldest
 * and TakeIfOldest work from the oldest. The tests make these calls in turn on one thread, so they
 * check order and not locking.
 */
#include "tally/scan_pool.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Items are numbers; the pool holds pointers into one array of them.
class ScanPoolTest : public ::testing::Test {
protected:
    // BeginGroup comes before the pushes so that these items form a group of their own, ahead of
    // earlier groups for the owner.
    void Group(std::initializer_list<int> numbers) {
        pool_.BeginGroup();
        for (const int n : numbers) pool_.Push(&items_[static_cast<std::size_t>(n)]);
    }
    std::vector<int> TakeAll() {
        std::vector<int> taken;
        while (const int* item = pool_.TakeNext()) taken.push_back(*item);
        return taken;
    }
    // most may be at most 16, the size of the array that TakeOldest fills.
    std::vector<int> Steal(std::size_t most) {
        std::array<int*, 16> out{};
        const std::size_t n = pool_.TakeOldest(out.data(), most);
        std::vector<int> taken;
        for (std::size_t k = 0; k < n; ++k) taken.push_back(*out[k]);
        return taken;
    }

    // Each item equals its index, so the numbers given to Group are also the values read back
    // through the pointers.
    std::array<int, 16> items_{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    tally::ScanPool<int> pool_;
};

TEST_F(ScanPoolTest, TheOwnerTakesTheNewestGroupFirstEachInTheOrderFound) {
    Group({1, 2, 3});
    EXPECT_EQ(*pool_.TakeNext(), 1);
    Group({4, 5});  // what reading 1 found
    EXPECT_EQ(*pool_.TakeNext(), 4);
    Group({6});  // what reading 4 found
    // Left at this point are {2, 3}, {5} and {6}, and the newest group is emptied before an older
    // one is resumed.
    EXPECT_EQ(TakeAll(), (std::vector<int>{6, 5, 2, 3}));
    EXPECT_EQ(pool_.Size(), 0u);
    EXPECT_EQ(pool_.TakeNext(), nullptr);
}

TEST_F(ScanPoolTest, OthersTakeTheOldestPastWhatTheOwnerTook) {
    Group({1, 2, 3, 4});
    EXPECT_EQ(*pool_.TakeNext(), 1);
    Group({5, 6});
    EXPECT_EQ(Steal(2), (std::vector<int>{2, 3}));
    // Items 4, 5 and 6 remain: 1 went to the owner, 2 and 3 to the other side.
    EXPECT_EQ(pool_.Size(), 3u);
    EXPECT_EQ(Steal(1), (std::vector<int>{4}));
    EXPECT_EQ(TakeAll(), (std::vector<int>{5, 6}));
    // Others and the owner meet inside one group without taking an item twice.
    Group({7, 8, 9, 10});
    EXPECT_EQ(*pool_.TakeNext(), 7);
    EXPECT_EQ(Steal(2), (std::vector<int>{8, 9}));
    EXPECT_EQ(TakeAll(), (std::vector<int>{10}));
    // An empty pool gives a count of 0, however many are asked for.
    EXPECT_EQ(Steal(4), (std::vector<int>{}));
}

TEST_F(ScanPoolTest, TheOldestIsTakenOutOnlyWhenItIsTheOldest) {
    Group({1, 2});
    // Refused because 1 is still in front of it; the pool stays as it was.
    EXPECT_FALSE(pool_.TakeIfOldest(&items_[2]));
    EXPECT_TRUE(pool_.TakeIfOldest(&items_[1]));
    EXPECT_EQ(pool_.Size(), 1u);
    Group({3});
    EXPECT_EQ(*pool_.TakeNext(), 3);
    // Item 2 can still be taken out after a later group has come and been used up.
    EXPECT_TRUE(pool_.TakeIfOldest(&items_[2]));
    EXPECT_EQ(pool_.TakeNext(), nullptr);
    std::vector<int> left;
    Group({4, 5});
    EXPECT_EQ(*pool_.TakeNext(), 4);
    // The walk over the pool passes by 4, which the owner has already taken.
    pool_.ForEach([&left](const int* item) { left.push_back(*item); });
    EXPECT_EQ(left, (std::vector<int>{5}));
}

}  // namespace
