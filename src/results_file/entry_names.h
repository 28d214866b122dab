#pragma once
// The names that a file read from elsewhere gives its directories and files, held to what a
// name on disk can be: the table joins them into paths, which must name one entry each.

#include <string_view>

namespace results_file {

// Why name cannot be the name of an entry of a directory: "" when it can, else the fault
// in words ("it holds a \"/\"").
const char* NameFault(std::string_view name);
// Why path cannot be the path of a start directory (empty, or holding a NUL); "" when it can.
const char* StartPathFault(std::string_view path);

}  // namespace results_file
