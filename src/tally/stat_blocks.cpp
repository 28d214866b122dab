/*
 * Passes blocks of directory entries between one reading thread and the threads that look the
 * entries up. Blocks are shared at the back of a deque and both claimed and taken back from the
 * front, so the claimed ones are its first claimed_ elements. The mutex guards deque and count but
 * is released during the lookups.
 */
#include "tally/stat_blocks.h"

#include <algorithm>

namespace tally {

void StatBlock::Add(const platform::DirEntry& entry, bool listed) {
    Item item;
    // An offset stays valid when names_ reallocates as it grows; a pointer would not.
    item.NameAt = static_cast<std::uint32_t>(names_.size());
    item.Listed = listed;
    item.Entry = entry;
    item.Entry.Name = {};
    names_.append(entry.Name.data(), entry.Name.size() + 1);
    items_.push_back(item);
}

std::string_view StatBlock::Name(const Item& item) const {
    return names_.data() + item.NameAt;
}

void StatBlock::Describe(int dirFd) {
    for (Item& item : items_) {
        if (!item.Entry.Described)
            item.Gone = !platform::DescribeEntry(dirFd, names_.data() + item.NameAt, item.Entry);
    }
}

StatBlocks::~StatBlocks() {
    std::unique_lock lock(mutex_);
    // A claimant still writes to its block, so the deque must outlive every claimed block's
    // description.
    described_.wait(lock, [this] {
        return std::all_of(shared_.begin(), shared_.begin() + static_cast<std::ptrdiff_t>(claimed_),
                           [](const Shared& s) { return s.Described; });
    });
    unclaimed_.fetch_sub(static_cast<long>(shared_.size() - claimed_));
}

StatBlock& StatBlocks::Filling() {
    if (!filling_) filling_ = std::make_unique<StatBlock>();
    return *filling_;
}

void StatBlocks::Share() {
    if (!filling_ || filling_->Size() == 0) return;
    {
        const std::lock_guard lock(mutex_);
        shared_.push_back({std::move(filling_), false});
    }
    unclaimed_.fetch_add(1);
}

std::unique_ptr<StatBlock> StatBlocks::TakeOldest(bool wait) {
    std::unique_lock lock(mutex_);
    if (shared_.empty()) return nullptr;
    if (claimed_ == 0) {
        if (!wait) return nullptr;
        // Claimed before unlocking, so no other thread can pick the same block meanwhile.
        ++claimed_;
        unclaimed_.fetch_sub(1);
        lock.unlock();
        Describe(*shared_.front().Block);
        lock.lock();
    } else if (!shared_.front().Described) {
        if (!wait) return nullptr;
        described_.wait(lock, [this] { return shared_.front().Described; });
    }
    std::unique_ptr<StatBlock> block = std::move(shared_.front().Block);
    shared_.pop_front();
    --claimed_;
    return block;
}

std::size_t StatBlocks::Unclaimed() {
    const std::lock_guard lock(mutex_);
    return shared_.size() - claimed_;
}

StatBlock* StatBlocks::Claim() {
    const std::lock_guard lock(mutex_);
    if (claimed_ == shared_.size()) return nullptr;
    unclaimed_.fetch_sub(1);
    // With 3 blocks shared and 1 claimed, this returns the one at index 1 and claimed_ becomes 2.
    return shared_[claimed_++].Block.get();
}

void StatBlocks::Describe(StatBlock& block) {
    Describe(block, dirFd_);
}

void StatBlocks::Describe(StatBlock& block, int dirFd) {
    block.Describe(dirFd);
    const std::lock_guard lock(mutex_);
    // Found by address, since positions shift when TakeOldest pops the front.
    for (Shared& s : shared_) {
        if (s.Block.get() != &block) continue;
        s.Described = true;
        break;
    }
    // Notified under the lock, so the destructor cannot stop waiting and destroy described_ during
    // this call.
    described_.notify_all();
}

}  // namespace tally
