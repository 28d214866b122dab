#include "report_fixture.h"

#include "tally/roll_up.h"

namespace print_testing {

void BuildResult(tally::DirectoryResult& r, const std::vector<FixtureDir>& dirs,
                 const std::string& path, long double freeSpace) {
    testing_support::BuildTable(r, dirs, {path, 738000.5, freeSpace});
    tally::RollUp(r);
}

// GCC 12 warns of an overlapping copy inside "literal" + std::string (its bug 105329),
// placed at the end of this function; the copy is std::string's own and sound.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
void BuildFlat(tally::DirectoryResult& r, int n) {
    std::vector<FixtureDir> dirs{{-1, "", 1, 1000}};
    for (int i = 1; i < n; ++i) dirs.push_back({0, "d" + std::to_string(i), i, 4096.0L * i});
    BuildResult(r, dirs);
}
#pragma GCC diagnostic pop

}  // namespace print_testing
