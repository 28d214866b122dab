#pragma once
// The lists of the largest files and of the owners of a result as tables of texts, for the
// window that shows them and the printed report: column heads, one row of cells per file or
// owner, and each file's full path. A comparison's lists say what changed.

#include <string>
#include <vector>

#include "tally/dir_table.h"
#include "view/text/display_units.h"

namespace view {

enum class FactsList { LargestFiles, Owners };

struct FactsTable {
    std::vector<std::string> Heads;
    std::vector<std::vector<std::string>> Rows;  // as shown: a path escaped as the list shows names
    std::vector<std::string> Paths;  // the full path of each row's file; empty for owners
    // False when the result does not know the list (its walk was not asked for it).
    bool Known = false;
};

// The list of r (a comparison's: the changes), sizes in units.
FactsTable MakeFactsTable(const tally::DirectoryResult& r, FactsList list,
                          const DisplayUnits& units);

// What a walk from the window finds out, so that its result has both lists: the largest
// 100 files, the owners and the ages.
inline constexpr tally::FactsAsked kWindowFacts{100, true, true};

}  // namespace view
