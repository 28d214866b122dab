#pragma once
// Every record of a table in display order (depth first over the child ranges) with its
// full path, made a name at a time (no path costs more than its own name), of the names as
// they are on disk.

#include <functional>
#include <string_view>

#include "tally/dir_table.h"

namespace script_output {

// visit(record, path) for every record, the start directory first; a path ends in "/".
// visit returns false to stop the walk.
void ForEachRecordPath(
    const tally::DirectoryResult& r,
    const std::function<bool(const tally::TDirRecord&, std::string_view)>& visit);

}  // namespace script_output
