/*
 * Splits shell patterns by whether they hold a slash, matching one kind against an entry's bare
 * name and the other against its path below the start directory.
 */
#include "tally/exclude_rules.h"

#include <fnmatch.h>

namespace tally {

void ExcludeRules::Add(std::string_view pattern) {
    if (pattern.empty()) return;
    patterns_.emplace_back(pattern);
    // Tested before slashes are trimmed: "/build" matches only at the top, "build" at any depth.
    if (pattern.find('/') == std::string_view::npos) {
        namePatterns_.emplace_back(pattern);
        return;
    }
    while (!pattern.empty() && pattern.front() == '/') pattern.remove_prefix(1);
    while (!pattern.empty() && pattern.back() == '/') pattern.remove_suffix(1);
    if (!pattern.empty()) pathPatterns_.emplace_back(pattern);
}

bool ExcludeRules::Excludes(std::string_view name, std::string_view dirBelow) const {
    if (patterns_.empty()) return false;
    const std::string entry(name);
    for (const std::string& p : namePatterns_)
        if (::fnmatch(p.c_str(), entry.c_str(), 0) == 0) return true;
    if (pathPatterns_.empty()) return false;
    std::string path(dirBelow);
    if (!path.empty()) path += '/';
    path += name;
    for (const std::string& p : pathPatterns_)
        if (::fnmatch(p.c_str(), path.c_str(), FNM_PATHNAME) == 0) return true;
    return false;
}

}  // namespace tally
