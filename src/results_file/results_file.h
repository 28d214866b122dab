#pragma once
// The results file (".QMF"): one result, its start path, time and free space, one record
// per directory, and a trailer that says how the result was made. The layout is written down in
// doc/results-file-format.md.

#include <QString>

#include "results_file/read_watch.h"
#include "tally/counting.h"
#include "tally/dir_table.h"
#include "tally/outcome.h"

namespace platform {
struct Services;
}

namespace results_file {

// Writes the result, its making in the trailer, to fileName through a temporary file beside it that
// replaces the old file only when complete. Failed: the create-error box for that file was shown
// and any old file is as it was. The hourglass is on services' desktop while it writes.
tally::Outcome WriteResultsFile(const platform::Services& services, const tally::DirectoryResult& r,
                                const QString& fileName);

// Empties the table, then fills it and the header (ResultPath, ResultTime, FreeSpace,
// MaxLevel, and the making its trailer records: none of it for a file without one) from
// fileName and rolls it up with r.Filter(). Done: the table holds what was
// read (a file cut short gives what it holds, after a box that says so). Failed: the
// table is empty, after the box that said why. Sorting and showing are the caller's.
// A disk usage export of ncdu or gdu (told by its first bytes, see export_reader.h) is
// read as a walk of its tree counting that way would have made it; counting plays no
// part in reading a results file. The name "-" reads an export from standard input.
// watch is told how far the read has come; the hourglass is on services' desktop while it
// reads.
tally::Outcome ReadResultsFile(const platform::Services& services, tally::DirectoryResult& r,
                               const QString& fileName, tally::Counting counting = {},
                               const ReadWatch& watch = {});

}  // namespace results_file
