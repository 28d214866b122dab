#pragma once
// How a result was made: the way its bytes were counted, what its walk left out, and
// whether its names are the directories' own. A result read from a file that does not say
// (one written before files said it) knows none of it.

#include <optional>
#include <string>
#include <vector>

#include "tally/counting.h"
#include "tally/exclude_rules.h"

namespace tally {

struct ResultMaking {
    std::optional<Counting> Counted;  // nullopt: not known
    // The exclude patterns as given, in their order; nullopt: not known.
    std::optional<std::vector<std::string>> Excludes;
    // False: the names are in the display form of older results files (a name without a
    // small letter in capitals shown with one capital), so they match only case aside.
    bool ExactNames = false;
};

// The making of a walk counted as counting says and leaving out what excludes does
// (nullptr: nothing).
ResultMaking WalkMaking(Counting counting, const ExcludeRules* excludes);

// Whether two ways of counting give the same figures for the same tree.
bool SameCounting(const Counting& a, const Counting& b);

// The patterns of a that b does not hold, in a's order, each once: with those of b not in a,
// what makes two walks leave out different entries.
std::vector<std::string> PatternsOnlyIn(const std::vector<std::string>& a,
                                        const std::vector<std::string>& b);

}  // namespace tally
