#pragma once
// Checks of the tree that a table read from a file describes with its child ranges.

#include "tally/dir_table.h"

namespace results_file {

// A file cut short: ranges reaching past the last record read are cut back to it; a range
// left without records becomes "no subdirectories".
void ClipChildRanges(tally::DirectoryResult& r);

// True when the child ranges and levels make one tree rooted at record 0: record 0 has
// level 1, every range lies after its parent and within the table, no two ranges
// overlap, every record but 0 lies in exactly one range, and a child's level is its
// parent's plus one. Such a table cannot make a walk over it loop or leave the table.
bool FormsTree(const tally::DirectoryResult& r);

}  // namespace results_file
