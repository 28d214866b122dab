#pragma once
// The tree walk: fills the directory table breadth-first from the start directory and
// totals each directory's own files and bytes, rounded up to the cluster size.

#include <cstdint>
#include <string>
#include <string_view>

#include "tally/dir_table.h"

namespace tally {

// The progress label of the walk's dialog. SetCaption is called for every directory and
// must be cheap; RepaintNow shows the caption at once.
class ProgressLabel {
public:
    virtual ~ProgressLabel() = default;
    virtual void SetCaption(std::string_view text) = 0;
    virtual void RepaintNow() = 0;
};

// How many threads read directories ahead of a walk on this machine: one per usable
// processor, up to a limit; 0 with a single processor.
int DefaultScanThreads();

// Empties the table, walks StartDir (r.ClusterSize is the rounding unit), rolls up and
// sorts by sortIndex (0 name, 1 size, 2 files, other: no sort). The caller clears
// r.Cancelled first; it is polled between entries (the dialog's Cancel sets it while the
// walk lets events through), and afterwards it tells whether a result exists: a walk
// stopped because the table is full or a total overflows shows an error box and sets it.
// scanThreads threads read directories ahead of the walk (0: the calling thread reads
// them); the table comes out the same either way, and none of them runs on after the call.
void RunTotalling(DirectoryResult& r, const std::string& startDir, int sortIndex,
                  ProgressLabel& label, int scanThreads = DefaultScanThreads());

// The breadth-first walk of path into the table (already emptied) and the roll-up; sets
// ResultPath (path with a "/" at its end), ResultTime, FreeSpace, MaxLevel, NameWidth,
// GraphMax, GraphMin. Stops early, without the roll-up, when r.Cancelled is set.
void ScanTree(DirectoryResult& r, const std::string& path, ProgressLabel& label,
              int scanThreads = DefaultScanThreads());

// Appends a record with parent, level and name; nullptr when the table cannot take it.
TDirRecord* AddDirRecord(DirectoryResult& r, std::int32_t parent, std::int16_t level,
                         std::string_view name);

// The case rule for stored names: a capitalised 8.3 name gets a capital initial only.
// The result has the same length as name.
std::string DisplayName(std::string_view name);

}  // namespace tally
