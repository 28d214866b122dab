#pragma once
// Sorting of every directory's subdirectories by name, size or number of files.

#include <cstdint>
#include <optional>
#include <string_view>

#include "tally/dir_table.h"

namespace tally {

// The sort keys, with the letters the command line and the results use for them.
enum class SortKey : char { Name = 'A', Size = 'S', Files = 'F' };

// The key of an item of the "Sort by" group (0 Name, 1 Size, 2 Files); nullopt for any
// other index, which sorts nothing.
std::optional<SortKey> SortKeyOfItem(int itemIndex);

// Sorts every child range by key (sizes and file counts largest first, names in name
// order; equal keys keep their order).
void SortDirs(DirectoryResult& r, SortKey key);
// Sorts with the key of a "Sort by" item; no key leaves the table unchanged.
void SortDirs(DirectoryResult& r, std::optional<SortKey> key);
// Sorts records first..last (stable; same order as exchanging out-of-order neighbours).
void SortRange(DirectoryResult& r, std::int32_t first, std::int32_t last, SortKey key);
// Exchanges the complete contents of two records.
void SwapDirRecords(TDirRecord& a, TDirRecord& b);
// Name order of the sort: ASCII a-z as capitals, byte by byte, a prefix first; names equal
// that way (Docs, DOCS) by their bytes, so that every name has one place. <0, 0, >0.
int CompareNames(std::string_view a, std::string_view b);
// The same order case aside: Docs and DOCS are equal. Names of older results files, stored
// in a display form, match a directory's name only this way.
int CompareNamesIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tally
