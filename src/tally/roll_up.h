#pragma once
// Roll-up of totals, the listing filter and the graph range of a filled table.

#include <cstdint>

#include "tally/dir_table.h"

namespace tally {

// Totals every directory with its subdirectories, sets Listed by r.Filter(), GraphMax/GraphMin
// and NameWidth. Expects Totals = Own values, Listed 0 and GraphMax = GraphMin = 0.
void RollUp(DirectoryResult& r);
// The listing rule for one record.
bool ShouldList(const ListingFilter& filter, const TDirRecord& rec);
// True when ListThreshold is not 0, or in compare mode when DecreaseThreshold is not 0.
bool FilterActive(const ListingFilter& filter);
// Number of rows the listing shows: every record without a filter, else the listed ones.
std::int32_t ListedCount(const DirectoryResult& r);
// NameWidth := the larger of NameWidth and the record's name length + 2 per level below 1.
void WidenNameWidth(DirectoryResult& r, const TDirRecord& rec);
// Prepares a table filled by the reader or the comparison for RollUp: totals := own
// values, Listed := 0, Parent relinked from the child ranges.
void ResetTotals(DirectoryResult& r);

}  // namespace tally
