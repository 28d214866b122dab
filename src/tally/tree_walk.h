#pragma once
// The tree walk: fills the directory table breadth-first from the start directory and
// totals each directory's own files and bytes, rounded up to the cluster size.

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

// Empties the table, walks StartDir (r.ClusterSize is the rounding unit), rolls up and
// sorts by sortIndex (0 name, 1 size, 2 files). r.Cancelled is polled between entries;
// the dialog's Cancel sets it while the walk lets events through.
void RunTotalling(DirectoryResult& r, const std::string& startDir, int sortIndex,
                  ProgressLabel& label);

// The case rule for stored names: a capitalised 8.3 name gets a capital initial only.
std::string DisplayName(std::string_view name);

}  // namespace tally
