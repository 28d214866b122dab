#pragma once
// How many directory descriptors a walk may keep open for opening subdirectories later,
// shared by the threads that read. Within the process's limit on open files, with room
// left for everything else; a directory that finds the budget spent is closed and opened
// again when its subdirectories come up.

#include <atomic>

namespace tally {

class DescriptorBudget {
public:
    // Half of the open-file limit (the soft one) less a reserve; at least a few.
    DescriptorBudget();

    // Takes n descriptors (one) from the budget; false, taking nothing, when fewer are left.
    [[nodiscard]] bool Take(int n = 1) {
        if (left_.fetch_sub(n, std::memory_order_relaxed) >= n) return true;
        left_.fetch_add(n, std::memory_order_relaxed);
        return false;
    }
    // Takes one whether or not the budget is spent (a directory opened again that must stay
    // open until its subdirectories are opened).
    void Force() { left_.fetch_sub(1, std::memory_order_relaxed); }
    void Give(int n = 1) { left_.fetch_add(n, std::memory_order_relaxed); }

private:
    std::atomic<int> left_;
};

}  // namespace tally
