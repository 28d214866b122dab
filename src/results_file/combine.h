#pragma once
// Results of subtrees walked apart (by array jobs, by cron on several hosts) put into the
// result of the tree above them: each goes in at the directory of the same path, and the
// whole is rolled up again.

#include <QString>
#include <QStringList>

#include "results_file/read_watch.h"
#include "tally/dir_table.h"
#include "tally/outcome.h"

namespace platform {
struct Services;
}

namespace results_file {

// Empties r, reads the results file top and every file of subs (an export counted as top
// was), and fills r with top's result in which every sub's subtree takes the place of the
// directory whose path is the sub's start path (its own files and bytes and everything
// below it); a sub that lies in another sub goes into that one, whatever their order.
// Rolled up with r.Filter(); the header is top's. Sorting is the caller's. Failed after one
// box naming the file (r is then empty): a file could not be read whole, holds a
// comparison or was counted another way than top, a sub's start path is no directory of
// the result it would go into, or two subs have one start path. watcher watches the read
// of each file; services' desktop shows the hourglass while each is read.
tally::Outcome CombineResults(const platform::Services& services, tally::DirectoryResult& r,
                              const QString& top, const QStringList& subs,
                              const ReadWatcher& watcher = {});

}  // namespace results_file
