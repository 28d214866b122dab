#pragma once
// What changed between the facts about the files of two results: the files that entered
// or left the list of the largest, or changed size in it, and the owners whose totals
// changed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tally/file_facts.h"

namespace results_file {

struct LargeFileChange {
    std::string Path;  // below the result's path
    // Its size in each result's list; nullopt: not in that list (smaller than its last, or
    // no longer there).
    std::optional<std::int64_t> Earlier;
    std::optional<std::int64_t> Later;
};

struct OwnerChange {
    std::uint32_t Uid = 0;
    std::string Name;  // the later result's name for the user, else the earlier's
    tally::FileCount Earlier;
    tally::FileCount Later;
};

struct FactsChanges {
    // Whether both results know the largest files, and the owners.
    bool LargestKnown = false;
    bool OwnersKnown = false;
    // The files of either list (as long as the shorter asked), the later list's first in
    // its order, then those that left it in the earlier list's order; unchanged ones out.
    std::vector<LargeFileChange> Largest;
    // The owners of either result whose files or size changed, the largest growth first.
    std::vector<OwnerChange> Owners;
};

FactsChanges ChangesOf(const tally::FileFacts& earlier, const tally::FileFacts& later);

}  // namespace results_file
