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

// callback(const TDirRecord&) for each listed row; none for an empty table.
template <class Callback>
void ForEachListedRow(const DirectoryResult& r, Callback&& callback) {
    ListedRows rows(r);
    while (const TDirRecord* rec = rows.Next()) callback(*rec);
}

}  // namespace tally
