#pragma once
// Hand-built results for the list tests: a tree of directories laid out breadth-first as
// the walk stores it, then rolled up.

#include <deque>
#include <string>
#include <vector>

#include "tally/dir_table.h"
#include "tally/roll_up.h"

namespace view_test {

struct Dir {
    std::string Name;
    std::int32_t Files = 0;
    tally::Extended Size = 0;
    std::vector<Dir> Children;
};

// Fills r with root (its name is ignored; the path is ResultPath) and rolls it up.
inline void BuildResult(tally::DirectoryResult& r, const Dir& root, std::string path = "/data/",
                        tally::Extended freeSpace = 5000) {
    r.FreeDirRecords();
    r.Header.ResultPath = std::move(path);
    r.Header.FreeSpace = tally::SizeValue::Narrow(freeSpace);
    r.Header.GraphMax = r.Header.GraphMin = tally::SizeValue();
    r.Header.MaxLevel = 1;
    struct Pending {
        const Dir* D;
        std::int32_t Parent;
        std::int16_t Level;
    };
    std::deque<Pending> queue{{&root, -1, 1}};
    std::int32_t next = 1;
    for (std::int32_t i = 0; !queue.empty(); ++i) {
        const Pending p = queue.front();
        queue.pop_front();
        tally::TDirRecord& rec = *r.GetDirRecord(i);
        rec = {};
        rec.Parent = p.Parent;
        rec.Level = p.Level;
        rec.OwnFiles = rec.TotalFiles = p.D->Files;
        rec.OwnSize = rec.TotalSize = tally::SizeValue::Narrow(p.D->Size);
        if (i > 0) r.SetName(rec, p.D->Name);
        rec.FirstChild = next;
        rec.LastChild = next + static_cast<std::int32_t>(p.D->Children.size()) - 1;
        next += static_cast<std::int32_t>(p.D->Children.size());
        if (p.Level > r.Header.MaxLevel) r.Header.MaxLevel = p.Level;
        for (const Dir& child : p.D->Children)
            queue.push_back({&child, i, static_cast<std::int16_t>(p.Level + 1)});
    }
    tally::RollUp(r);
}

}  // namespace view_test
