#pragma once
// The display order of the rows: a depth-first pre-order walk over the child ranges,
// calling back for every listed record (every record when no filter is active).

#include <algorithm>
#include <vector>

#include "tally/roll_up.h"

namespace tally {

// callback(const TDirRecord&) for each listed row; none for an empty table. The walk's
// working arrays are its own, so any number of walks may run over one table.
template <class Callback>
void ForEachListedRow(const DirectoryResult& r, Callback&& callback) {
    if (r.Empty()) return;
    // Per level: the record being visited and the last record of its range. MaxLevel must be
    // the deepest Level of the table; at least 256 levels are room in any case.
    const auto levels = static_cast<std::size_t>(std::max<int>(r.Header.MaxLevel, 256)) + 2;
    std::vector<std::int32_t> current(levels);
    std::vector<std::int32_t> last(levels);
    const bool all = !FilterActive(r.Filter);
    std::int32_t i = 0;
    for (;;) {
        const TDirRecord& rec = r.Record(i);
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
