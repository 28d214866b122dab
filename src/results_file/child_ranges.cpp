/*
 * Cuts child ranges to the table's length and checks that ranges and levels describe one tree. A
 * range whose LastChild is below its FirstChild is empty, and both functions pass over it.
 */
#include "results_file/child_ranges.h"

#include <vector>

namespace results_file {

namespace {
bool HasChildren(const tally::TDirRecord& rec) {
    return rec.LastChild >= rec.FirstChild;
}
}  // namespace

void ClipChildRanges(tally::DirectoryResult& r) {
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        tally::TDirRecord& rec = r.EditRecord(i);
        if (!HasChildren(rec) || rec.LastChild <= r.LastIndex()) continue;
        // With LastIndex 9, a range 8 to 12 becomes 8 to 9, and 11 to 12 becomes 11 to 10, which
        // is empty.
        if (rec.FirstChild <= r.LastIndex()) {
            rec.LastChild = r.LastIndex();
        } else {
            rec.LastChild = rec.FirstChild - 1;
        }
    }
}

bool FormsTree(const tally::DirectoryResult& r) {
    if (r.Empty() || r.Record(0).Level != 1) return false;
    std::vector<std::int32_t> parent(static_cast<std::size_t>(r.LastIndex()) + 1, -1);
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        const tally::TDirRecord& rec = r.Record(i);
        if (!HasChildren(rec)) continue;
        // Children lie after their parent, so no chain of ranges can come back to a record.
        if (rec.FirstChild <= i || rec.LastChild > r.LastIndex()) return false;
        // Stops at the first overlap, so the ranges are visited in linear time in all.
        for (std::int32_t j = rec.FirstChild; j <= rec.LastChild; ++j) {
            if (parent[j] >= 0) return false;
            parent[j] = i;
        }
    }
    for (std::int32_t j = 1; j <= r.LastIndex(); ++j) {
        if (parent[j] < 0) return false;
        if (r.Record(j).Level != r.Record(parent[j]).Level + 1) return false;
    }
    return true;
}

}  // namespace results_file
