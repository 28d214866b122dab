#pragma once
// Results built by the print tests.

#include <cstdint>
#include <string>
#include <vector>

#include "../testing/table_builder.h"
#include "tally/dir_table.h"

namespace print_testing {

using FixtureDir = testing_support::TableDir;

// Fills r from directories in breadth-first order (the children of one parent next to
// each other, after it), sets the header and rolls the table up.
void BuildResult(tally::DirectoryResult& r, const std::vector<FixtureDir>& dirs,
                 const std::string& path = "/data/", long double freeSpace = 5e8L);

// The start directory and n - 1 subdirectories "d1" ... below it: n listed rows.
void BuildFlat(tally::DirectoryResult& r, int n);

}  // namespace print_testing
