#pragma once
// The results file (".QMF"): one result, its start path, time and free space, and one
// record per directory. The layout is written down in doc/results-file-format.md.

#include <QString>

#include "tally/dir_table.h"

namespace results_file {

// Writes the result to fileName through a temporary file beside it that replaces the
// old file only when complete. A failure shows the create-error box for that file and
// leaves any old file as it was.
void WriteResultsFile(const tally::DirectoryResult& r, const QString& fileName);

// Empties the table, then fills it and the header (ResultPath, ResultTime, FreeSpace,
// MaxLevel) from fileName and rolls it up. Reports its own failures; LastIndex = -1
// afterwards means nothing was read. Sorting and showing are the caller's.
void ReadResultsFile(tally::DirectoryResult& r, const QString& fileName);

}  // namespace results_file
