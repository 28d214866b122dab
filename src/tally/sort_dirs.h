#pragma once
// Sorting of every directory's subdirectories by name ('A'), size ('S') or files ('F').

#include <cstdint>

#include "tally/dir_table.h"

namespace tally {

// Sorts every child range by key; any other key leaves the table unchanged.
void SortDirs(DirectoryResult& r, char key);
// Sorts records first..last (stable; same order as exchanging out-of-order neighbours).
void SortRange(DirectoryResult& r, std::int32_t first, std::int32_t last, char key);
// Exchanges the complete contents of two records.
void SwapDirRecords(TDirRecord& a, TDirRecord& b);
// Name order of the sort: ASCII a-z as capitals, byte by byte, a prefix first. <0, 0, >0.
int CompareNames(std::string_view a, std::string_view b);

}  // namespace tally
