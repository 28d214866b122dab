#pragma once
// One walk that a run asks its host to make.

#include <optional>
#include <string>

#include "tally/counting.h"
#include "tally/exclude_rules.h"
#include "tally/file_facts.h"
#include "tally/sort_dirs.h"
#include "tally/tree_walk.h"

namespace command_run {

struct WalkRequest {
    std::string StartDir;  // path bytes
    tally::Counting Counting;
    std::optional<tally::SortKey> Sort;
    bool CancelEnabled = true;                      // false: the command line's -Z
    const tally::ExcludeRules* Excludes = nullptr;  // what the walk leaves out; outlives it
    tally::FactsAsked Facts;                        // what the walk finds out about its files
    int Threads = tally::kScanThreadsByWaiting;     // that read its directories
};

}  // namespace command_run
