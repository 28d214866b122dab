#include "tally/result_making.h"

#include <algorithm>

namespace tally {

ResultMaking WalkMaking(Counting counting, const ExcludeRules* excludes) {
    ResultMaking making;
    making.Counted = counting;
    making.Excludes = excludes ? excludes->Patterns() : std::vector<std::string>();
    making.ExactNames = true;
    return making;
}

bool SameCounting(const Counting& a, const Counting& b) {
    if (a.SpaceOnDisk || b.SpaceOnDisk) return a.SpaceOnDisk == b.SpaceOnDisk;
    return a.Cluster == b.Cluster;
}

bool SameExcludes(std::vector<std::string> a, std::vector<std::string> b) {
    for (auto* list : {&a, &b}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    return a == b;
}

}  // namespace tally
