#pragma once
// Tables built by hand for the roll-up, row walk and sort tests: records given in
// breadth-first order by parent, name, own files and own size; levels and child ranges
// are derived, totals start at the own values as the walk leaves them.

#include <string>
#include <vector>

#include "tally/dir_table.h"

namespace tally_testing {

struct Dir {
    int Parent;  // -1 for the root
    std::string Name;
    int OwnFiles = 0;
    long double OwnSize = 0;
};

inline void BuildTable(tally::DirectoryResult& r, const std::vector<Dir>& dirs,
                       const std::string& resultPath = "/start/") {
    r.FreeDirRecords();
    r.Header.ResultPath = resultPath;
    r.Header.MaxLevel = 1;
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        tally::TDirRecord& rec = *r.GetDirRecord(static_cast<std::int32_t>(i));
        const Dir& d = dirs[i];
        rec.Parent = d.Parent;
        rec.Level = d.Parent < 0 ? 1 : r.Record(d.Parent).Level + 1;
        if (rec.Level > r.Header.MaxLevel) r.Header.MaxLevel = rec.Level;
        r.SetName(rec, d.Name);
        rec.OwnFiles = rec.TotalFiles = d.OwnFiles;
        rec.OwnSize = rec.TotalSize = tally::SizeValue::Narrow(d.OwnSize);
        rec.Listed = 0;
        rec.FirstChild = static_cast<std::int32_t>(dirs.size());
        rec.LastChild = rec.FirstChild - 1;
    }
    // Child ranges: children of one parent are contiguous in breadth-first order.
    std::int32_t next = 1;
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        tally::TDirRecord& rec = r.Record(i);
        rec.FirstChild = next;
        while (next <= r.LastIndex() && r.Record(next).Parent == i) ++next;
        rec.LastChild = next - 1;
    }
    r.Header.GraphMax = r.Header.GraphMin = tally::SizeValue();
}

// Names in the order of the records first..last.
inline std::vector<std::string> NamesOf(const tally::DirectoryResult& r, std::int32_t first,
                                        std::int32_t last) {
    std::vector<std::string> names;
    for (std::int32_t i = first; i <= last; ++i) names.emplace_back(r.Record(i).Name.View());
    return names;
}

}  // namespace tally_testing
