#include "tally/row_walk.h"

#include <algorithm>

namespace tally {

ListedRows::ListedRows(const DirectoryResult& r)
    : r_(&r),
      all_(!FilterActive(r.Filter)),
      // At least 256 levels are room in any case.
      current_(static_cast<std::size_t>(std::max<int>(r.Header.MaxLevel, 256)) + 2),
      last_(current_.size()),
      done_(r.Empty()) {}

const TDirRecord* ListedRows::Next() {
    while (!done_) {
        if (visited_) Step();
        if (done_) break;
        const TDirRecord& rec = r_->Record(at_);
        current_[rec.Level] = at_;
        visited_ = true;
        if (rec.Listed == 1 || all_) return &rec;
    }
    return nullptr;
}

// From the record at at_ to the next in pre-order: its first child, else the next record
// of the nearest range that has one left.
void ListedRows::Step() {
    const TDirRecord& rec = r_->Record(at_);
    const bool below = !skipBelow_ && rec.LastChild >= rec.FirstChild;
    skipBelow_ = false;
    if (below) {
        last_[rec.Level + 1] = rec.LastChild;
        at_ = rec.FirstChild;
        return;
    }
    for (int d = rec.Level; d > 0; --d) {
        at_ = current_[d] + 1;
        if (at_ <= last_[d]) return;
    }
    done_ = true;
}

}  // namespace tally
