/*
 * Records how a walk counts and excludes, and compares two such records by counting and by
 * patterns.
 */
#include "tally/result_making.h"

#include <algorithm>

namespace tally {

ResultMaking WalkMaking(Counting counting, const ExcludeRules* excludes) {
    ResultMaking making;
    making.Counted = counting;
    // Without rules the list is empty, not nullopt: it is known that nothing was excluded.
    making.Excludes = excludes ? excludes->Patterns() : std::vector<std::string>();
    making.ExactNames = true;
    return making;
}

bool SameCounting(const Counting& a, const Counting& b) {
    // Cluster is ignored once either side counts space on disk.
    if (a.SpaceOnDisk || b.SpaceOnDisk) return a.SpaceOnDisk == b.SpaceOnDisk;
    return a.Cluster == b.Cluster;
}

std::vector<std::string> PatternsOnlyIn(const std::vector<std::string>& a,
                                        const std::vector<std::string>& b) {
    std::vector<std::string> only;
    for (const std::string& p : a) {
        const auto has = [&p](const std::vector<std::string>& list) {
            return std::find(list.begin(), list.end(), p) != list.end();
        };
        // From x, y, x against y this gives one x.
        if (!has(b) && !has(only)) only.push_back(p);
    }
    return only;
}

}  // namespace tally
