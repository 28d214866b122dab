#pragma once
// The display order of the rows: a depth-first pre-order walk over the child ranges that
// yields every listed record (every record when no filter is active).

#include <cstdint>
#include <vector>

#include "tally/roll_up.h"

namespace tally {

// The walk as a cursor, so that it can stop and go on later (a printed page resumes where
// the page before it ended) and pass over a record's descendants. A copy goes on from the
// same place on its own. MaxLevel must be the deepest Level of the table.
class ListedRows {
public:
    explicit ListedRows(const DirectoryResult& r);
    // The next listed record in display order; nullptr once every one has been given.
    const TDirRecord* Next();
    // The index in the table of the record Next gave last.
    std::int32_t Index() const { return at_; }
    // The descendants of the record Next gave last are passed over.
    void SkipBelow() { skipBelow_ = true; }

private:
    void Step();

    const DirectoryResult* r_;
    bool all_;
    // Per level: the record visited at that level and the last record of its range.
    std::vector<std::int32_t> current_;
    std::vector<std::int32_t> last_;
    std::int32_t at_ = 0;
    bool visited_ = false;  // at_ was given (or passed); Next steps on first
    bool skipBelow_ = false;
    bool done_;
};

// Inline: the walk is the inner loop of every drawing pass.
inline const TDirRecord* ListedRows::Next() {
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
inline void ListedRows::Step() {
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

// callback(const TDirRecord&) for each listed row; none for an empty table.
template <class Callback>
void ForEachListedRow(const DirectoryResult& r, Callback&& callback) {
    ListedRows rows(r);
    while (const TDirRecord* rec = rows.Next()) callback(*rec);
}

}  // namespace tally
