#pragma once
// The entries of one large directory being read, in blocks whose files other threads ask
// the system about while the reading goes on. The reader counts the blocks back in search
// order, so what it counts is what a reading that asks about each file in turn counts.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dir_search.h"

namespace tally {

// Entries of one directory, one after another in search order.
class StatBlock {
public:
    struct Item {
        std::uint32_t NameAt = 0;  // where its NUL-ended name begins in the block
        bool Listed = false;       // a subdirectory the reading listed as it found it
        bool Gone = false;         // removed before it was asked about
        platform::DirEntry Entry;  // its Name is not kept: see Name
    };

    // Copies entry (a name ending in a NUL, as DirSearch gives it). Throws std::bad_alloc.
    void Add(const platform::DirEntry& entry, bool listed);
    std::size_t Size() const { return items_.size(); }
    const std::vector<Item>& Items() const { return items_; }
    std::string_view Name(const Item& item) const;
    // Asks about every entry not yet described, in the directory open at dirFd.
    void Describe(int dirFd);

private:
    std::vector<Item> items_;
    std::string names_;
};

// The blocks of one reading: the reader fills one at a time and shares it; any thread may
// claim the oldest shared block no one has claimed and describe it; the reader takes them
// back, described, oldest first.
class StatBlocks {
public:
    // dirFd: the directory being read, open while this lives. unclaimed counts the shared
    // blocks no one has claimed, over every reading that shares (for the sleeping helpers).
    StatBlocks(int dirFd, std::atomic<long>& unclaimed) : dirFd_(dirFd), unclaimed_(unclaimed) {}
    // Waits for the blocks others are describing.
    ~StatBlocks();
    StatBlocks(const StatBlocks&) = delete;
    StatBlocks& operator=(const StatBlocks&) = delete;

    // The reader's: the block being filled, not shared yet. Throws std::bad_alloc.
    StatBlock& Filling();
    // The reader's: the block being filled (if any entries) is shared. Throws std::bad_alloc.
    void Share();
    // The reader's: the oldest shared block, taken out, once described; nullptr when none
    // is shared. Unless wait, also nullptr while it is not described; with wait, the reader
    // describes it itself when no one has claimed it.
    std::unique_ptr<StatBlock> TakeOldest(bool wait);
    // Shared blocks no one has claimed.
    std::size_t Unclaimed();
    // The oldest shared block no one has claimed, now claimed by the caller, who must
    // Describe it; nullptr when there is none.
    StatBlock* Claim();
    void Describe(StatBlock& block);
    // Describe, in the directory open at dirFd in the caller's descriptor table (-1: the
    // directory could not be opened there; its entries are then taken as they are).
    void Describe(StatBlock& block, int dirFd);
    // The directory being read, open in the reader's descriptor table.
    int DirFd() const { return dirFd_; }

private:
    const int dirFd_;
    std::atomic<long>& unclaimed_;
    std::unique_ptr<StatBlock> filling_;
    std::mutex mutex_;
    std::condition_variable described_;
    struct Shared {
        std::unique_ptr<StatBlock> Block;
        bool Described = false;
    };
    // The blocks shared and not taken back, oldest first; the first claimed_ are claimed.
    std::deque<Shared> shared_;
    std::size_t claimed_ = 0;
};

}  // namespace tally
