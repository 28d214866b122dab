#include "report_fixture.h"

#include <algorithm>

#include "tally/roll_up.h"

namespace print_testing {

void BuildTable(tally::DirectoryResult& r, const std::vector<FixtureDir>& dirs,
                const std::string& path, long double freeSpace) {
    r.FreeDirRecords();
    r.Header.MaxLevel = 1;
    for (std::int32_t i = 0; i < std::int32_t(dirs.size()); ++i) {
        const FixtureDir& d = dirs[i];
        tally::TDirRecord& rec = *r.GetDirRecord(i);
        rec = {};
        rec.Parent = d.Parent;
        rec.Level = d.Parent < 0 ? 1 : r.Record(d.Parent).Level + 1;
        rec.FirstChild = 0;
        rec.LastChild = -1;
        rec.OwnFiles = rec.TotalFiles = d.OwnFiles;
        rec.OwnSize = rec.TotalSize = tally::SizeValue::Narrow(d.OwnSize);
        if (d.Parent >= 0) r.SetName(rec, d.Name);
        r.Header.MaxLevel = std::max(r.Header.MaxLevel, rec.Level);
        if (d.Parent >= 0) {
            tally::TDirRecord& parent = r.Record(d.Parent);
            if (parent.LastChild < parent.FirstChild) parent.FirstChild = i;
            parent.LastChild = i;
        }
    }
    r.Header.ResultPath = path;
    r.Header.ResultTime = 738000.5;
    r.Header.FreeSpace = tally::SizeValue::Narrow(freeSpace);
    r.Header.GraphMax = r.Header.GraphMin = tally::SizeValue();
    tally::RollUp(r);
}

void BuildFlat(tally::DirectoryResult& r, int n) {
    std::vector<FixtureDir> dirs{{-1, "", 1, 1000}};
    for (int i = 1; i < n; ++i) dirs.push_back({0, "d" + std::to_string(i), i, 4096.0L * i});
    BuildTable(r, dirs);
}

}  // namespace print_testing
