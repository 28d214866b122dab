#pragma once
// The directories one scan thread holds to read, in groups of siblings: the subdirectories
// one reading found, or a batch taken from another thread, each in the order found. Its own
// thread takes the first left of the newest group (so it goes deep, keeping few directories
// open, but reads siblings in the order the table takes them); others take the oldest. Not
// locked: the owner of the pool holds its lock around every call.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

namespace tally {

template <class T>
class ScanPool {
public:
    // The next Push begins a new group.
    void BeginGroup() { groupWanted_ = true; }
    // Appends item to the newest group. Throws std::bad_alloc (the pool is then as before).
    void Push(T* item) {
        const std::uint64_t end = base_ + items_.size();
        if (groupWanted_ || groups_.empty()) {
            groups_.push_back({end, end});
            groupWanted_ = false;
        }
        try {
            items_.push_back(item);
        } catch (...) {
            if (groups_.back().Begin == end) groups_.pop_back();
            throw;
        }
        ++count_;
    }
    // The first item left of the newest group; nullptr when the pool is empty.
    T* TakeNext() {
        while (!groups_.empty()) {
            Group& group = groups_.back();
            group.Next = std::max(group.Next, base_);
            if (group.Next < base_ + items_.size()) {
                T*& slot = items_[static_cast<std::size_t>(group.Next++ - base_)];
                --count_;
                return std::exchange(slot, nullptr);
            }
            // Every item of the group is taken: what is left of it are the places.
            items_.resize(static_cast<std::size_t>(std::max(group.Begin, base_) - base_));
            groups_.pop_back();
        }
        return nullptr;
    }
    // Moves up to most of the oldest items to out, oldest first; how many.
    std::size_t TakeOldest(T** out, std::size_t most) {
        std::size_t n = 0;
        while (n < most && !items_.empty()) {
            if (T* item = PopFront()) out[n++] = item;
        }
        DropPassedGroups();
        return n;
    }
    // Takes item out when it is the oldest; false, changing nothing, when it is not.
    bool TakeIfOldest(const T* item) {
        while (!items_.empty() && !items_.front()) PopFront();
        if (items_.empty() || items_.front() != item) return false;
        PopFront();
        DropPassedGroups();
        return true;
    }
    std::size_t Size() const { return count_; }
    // Every item, for freeing them at the end.
    template <class F>
    void ForEach(F f) const {
        for (T* item : items_) {
            if (item) f(item);
        }
    }

private:
    // Items below Begin belong to older groups; those from Begin to Next are taken.
    struct Group {
        std::uint64_t Begin;
        std::uint64_t Next;
    };

    T* PopFront() {
        T* item = items_.front();
        items_.pop_front();
        ++base_;
        if (item) --count_;
        return item;
    }
    // Forgets the oldest groups that others have taken every item of.
    void DropPassedGroups() {
        if (items_.empty()) {
            groups_.clear();
            return;
        }
        while (groups_.size() > 1 && groups_[1].Begin <= base_) groups_.pop_front();
    }

    std::deque<T*> items_;    // nullptr: taken by the owner from inside the deque
    std::uint64_t base_ = 0;  // the place of items_.front() since the pool began
    std::deque<Group> groups_;
    std::size_t count_ = 0;
    bool groupWanted_ = false;
};

}  // namespace tally
