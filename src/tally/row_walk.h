#pragma once
// The display order of the rows: a depth-first pre-order walk over the child ranges,
// calling back for every listed record (every record when no filter is active).

#include "tally/roll_up.h"

namespace tally {

// callback(TDirRecord&) for each listed row; none for an empty table. MaxLevel must be
// the deepest Level of the table: the level arrays are sized by it.
template <class Callback>
void ForEachListedRow(DirectoryResult& r, Callback&& callback) {
    if (r.LastIndex < 0) return;
    r.EnsureLevelCapacity(r.MaxLevel);
    auto& current = r.LevelCurrent;
    auto& last = r.LevelLast;
    const bool all = !FilterActive(r);
    last[0] = 0;
    last[1] = 0;
    std::int32_t i = 0;
    for (;;) {
        TDirRecord& rec = r.Record(i);
        if (rec.Listed == 1 || all) callback(rec);
        current[rec.Level] = i;
        if (rec.LastChild >= rec.FirstChild) {
            last[rec.Level + 1] = rec.LastChild;
            i = rec.FirstChild;
            continue;
        }
        int d = rec.Level;
        while (d > 0) {
            i = current[d] + 1;
            if (i <= last[d]) break;
            --d;
        }
        if (d == 0) return;
    }
}

}  // namespace tally
