#pragma once
// Tables built by hand for the roll-up, row walk and sort tests.

#include <string>
#include <vector>

#include "../testing/table_builder.h"
#include "tally/dir_table.h"

namespace tally_testing {

using Dir = testing_support::TableDir;
using testing_support::BuildTable;

// Names in the order of the records first..last.
inline std::vector<std::string> NamesOf(const tally::DirectoryResult& r, std::int32_t first,
                                        std::int32_t last) {
    std::vector<std::string> names;
    for (std::int32_t i = first; i <= last; ++i) names.emplace_back(r.Record(i).Name.View());
    return names;
}

}  // namespace tally_testing
