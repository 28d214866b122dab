/*
 * Gives out an open descriptor for a directory and closes it once its subdirectories are done. Of
 * looks in kept_, then lets Reopen climb to an open ancestor and open downwards from there.
 * Descriptors in kept_ count against the budget; those on trail_ do not.
 */
#include "tally/parent_descriptors.h"

#include "platform/thread_descriptors.h"

namespace tally {

ParentDescriptors::~ParentDescriptors() {
    for (const auto& [index, fd] : kept_) platform::CloseDescriptor(fd);
    for (const TrailStep& step : trail_) {
        if (step.Fd >= 0) platform::CloseDescriptor(step.Fd);
    }
}

void ParentDescriptors::Keep(std::int32_t index, int fd, bool hasSubdirectoryRecords) {
    if (fd < 0) return;
    if (hasSubdirectoryRecords) {
        kept_.emplace(index, fd);
        return;
    }
    platform::CloseDescriptor(fd);
    budget_.Give();
}

int ParentDescriptors::Of(std::int32_t index) {
    const auto it = kept_.find(index);
    if (it != kept_.end()) return it->second;
    const int fd = Reopen(index);
    if (fd >= 0) {
        // Unlike a descriptor passed to Keep, this one is not yet counted; Forget will give it
        // back.
        budget_.Force();
        kept_.emplace(index, fd);
    }
    return fd;
}

void ParentDescriptors::Forget(std::int32_t index) {
    if (index == 0) return;
    const auto it = kept_.find(index);
    if (it == kept_.end()) return;
    platform::CloseDescriptor(it->second);
    budget_.Give();
    kept_.erase(it);
}

// Opens record index below its nearest ancestor that is kept or on the trail, putting the
// ancestors opened on the way on the trail.
int ParentDescriptors::Reopen(std::int32_t index) {
    std::vector<std::int32_t> chain;  // index and the ancestors to open, the deepest first
    int fd = -1;
    for (std::int32_t j = index; fd < 0; j = r_.Record(j).Parent) {
        const std::size_t level = static_cast<std::size_t>(r_.Record(j).Level);
        // The trail is not searched for index itself: its descriptor would then be in kept_ too
        // and be closed twice.
        if (j != index) {
            const auto it = kept_.find(j);
            if (it != kept_.end()) {
                fd = it->second;
                break;
            }
            if (level < trail_.size() && trail_[level].Index == j) {
                // This is -1 if that ancestor failed to open before; the reopening then fails
                // without another try.
                fd = trail_[level].Fd;
                break;
            }
        }
        if (j == 0) return -1;  // the start directory is not open: nothing below it is
        chain.push_back(j);
    }
    // If 9 lies in 5, 5 in 2, and 2 in the kept 0, chain is 9, 5, 2: this opens 2, then 5, and
    // leaves 9 to the return.
    for (std::size_t k = chain.size(); k-- > 1;) {
        const std::int32_t j = chain[k];
        const std::size_t level = static_cast<std::size_t>(r_.Record(j).Level);
        if (trail_.size() <= level) trail_.resize(level + 1);
        TrailStep& step = trail_[level];
        if (step.Fd >= 0) platform::CloseDescriptor(step.Fd);
        step = {j, OpenChild(fd, j)};
        fd = step.Fd;
    }
    return OpenChild(fd, index);
}

int ParentDescriptors::OpenChild(int parent, std::int32_t index) {
    if (parent < 0 || !search_.OpenBelow(parent, r_.Record(index).Name.View())) return -1;
    return search_.Release();
}

}  // namespace tally
