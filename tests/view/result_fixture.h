#pragma once
// Hand-built results for the list tests: a tree of nested directories, rolled up.

#include <string>

#include "../testing/table_builder.h"
#include "tally/dir_table.h"
#include "tally/roll_up.h"

namespace view_test {

using Dir = testing_support::TreeDir;

// Fills r with root (its path is ResultPath) and rolls it up.
inline void BuildResult(tally::DirectoryResult& r, const Dir& root, std::string path = "/data/",
                        tally::Extended freeSpace = 5000) {
    testing_support::BuildTable(r, testing_support::FromTree(root),
                                {std::move(path), 0, freeSpace});
    tally::RollUp(r);
}

}  // namespace view_test
