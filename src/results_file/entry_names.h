#pragma once
// The names that a file read from elsewhere gives its directories and files, held to what a
// name on disk can be: the table joins them into paths, which must name one entry each.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tally/dir_table.h"

namespace results_file {

// Why name cannot be the name of an entry of a directory: "" when it can, else the fault
// in words ("it holds a \"/\"").
const char* NameFault(std::string_view name);
// The longest start path a table holds, "/" at its end included: what the 16-bit length
// of a results file's record holds.
inline constexpr std::size_t kMaxStartPathLength = 65535;
// Why path cannot be the path of a start directory (empty, holding a NUL, or longer than
// kMaxStartPathLength once it ends in "/"); "" when it can.
const char* StartPathFault(std::string_view path);

// A directory of a table that holds two subdirectories of one name, which no directory on
// disk does: its path below the start path ("" for the start directory) and the name.
struct NamedTwice {
    std::string Below;
    std::string Name;
};
// The first such directory of r, whose child ranges and parents form its tree; nullopt when
// every directory's subdirectories have names of their own.
std::optional<NamedTwice> FindNamedTwice(const tally::DirectoryResult& r);

}  // namespace results_file
