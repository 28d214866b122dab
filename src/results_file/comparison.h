#pragma once
// The steps of a comparison: the earlier result goes to temporary file 1 in name order,
// is merged with the later result in the table into temporary file 2, and the table is
// rebuilt from that file as the comparison.

#include <vector>

#include "platform/message_box.h"
#include "results_file/compare_temps.h"
#include "tally/dir_table.h"
#include "tally/outcome.h"

namespace results_file {

// Writes every record of the table, in display order, to temporary file 1. The listing
// filter must be off (thresholds 0, so every record is a row). Failed after the message.
tally::Outcome WriteCompareTemp(platform::MessageResponder& boxes, const tally::DirectoryResult& r,
                                CompareTemps& temps);

// How the two results' names are matched: exactly when both hold the directories' own
// names; case aside (tally::CompareNamesIgnoringCase) when either is of an older file,
// whose names are in a display form.
enum class NameMatch { Exact, IgnoringCase };

// Merges temporary file 1 (the earlier result) with the table (the later one, filter off)
// into temporary file 2: one row per directory of either result, holding later minus
// earlier of its own files and size. Both must be sorted by name. A directory matched case
// aside keeps the later name when the later result's names are exact, else the earlier
// one. laterOwn gets each row's own size in the later result (the earlier one for a
// directory only the earlier result holds), in the rows' order. Failed after the message.
tally::Outcome MergeCompareTemp(platform::MessageResponder& boxes, const tally::DirectoryResult& r,
                                CompareTemps& temps, NameMatch match,
                                std::vector<tally::SizeValue>& laterOwn);

// Empties the table and fills it from temporary file 2: breadth-first with child ranges
// (directories without subdirectories get FirstChild 2147418112 and LastChild 0), then
// ResetTotals and RollUp with r.Filter() as it stands; laterOwn (from MergeCompareTemp)
// becomes the table's later sizes. Failed after the message.
tally::Outcome RebuildFromCompareTemp(platform::MessageResponder& boxes, tally::DirectoryResult& r,
                                      CompareTemps& temps,
                                      const std::vector<tally::SizeValue>& laterOwn);

void DeleteCompareTemps(CompareTemps& temps);

// Whether a table read from a results file is a saved comparison: a directory without
// subdirectories has the range a comparison gives it (FirstChild 2147418112, LastChild 0),
// which no walk gives one.
bool IsSavedComparison(const tally::DirectoryResult& r);

}  // namespace results_file
