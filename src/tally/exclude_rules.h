#pragma once
// The patterns that leave entries out of a walk: shell globs on an entry's name, or, when
// a pattern holds a "/", on its path below the start directory. A walk does not enter an
// excluded directory (it counts as a directory, as a mount point does) and does not count
// an excluded file.

#include <string>
#include <string_view>
#include <vector>

namespace tally {

class ExcludeRules {
public:
    // Adds a pattern (bytes, as the names on disk are). A leading and a trailing "/" of a
    // path pattern are dropped; an empty pattern is ignored.
    void Add(std::string_view pattern);

    bool Empty() const { return patterns_.empty(); }
    // Whether some pattern needs the path below the start directory.
    bool HasPathPatterns() const { return !pathPatterns_.empty(); }
    // The patterns in the order they were given, as given.
    const std::vector<std::string>& Patterns() const { return patterns_; }

    // Whether the entry `name` of the directory at `dirBelow` (its path below the start
    // directory, "" for the start directory; only looked at with path patterns) is left out.
    // "*" and "?" of a path pattern do not match a "/".
    bool Excludes(std::string_view name, std::string_view dirBelow) const;

private:
    std::vector<std::string> patterns_;
    std::vector<std::string> namePatterns_;
    std::vector<std::string> pathPatterns_;
};

}  // namespace tally
