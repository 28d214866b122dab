#pragma once
// The path of a directory of a result, for everything that hands a directory out: the
// results window's Copy, Copy Path, Open in File Manager, its row menu and its rows as
// assistive technology reads them.

#include <cstdint>
#include <string>

#include "tally/dir_table.h"

namespace view {

// The full path of record index (0 <= index <= r.LastIndex()) as it is on disk, ending in
// "/": the result's start path, then the on-disk name of each directory from the start
// down. Made from the table as it stands: each record's Parent, which the roll-up links
// and the sort keeps linked as it moves records.
std::string DirectoryPath(const tally::DirectoryResult& r, std::int32_t index);

}  // namespace view
