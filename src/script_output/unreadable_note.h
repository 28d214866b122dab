#pragma once
// The note a batch run ends with when directories could not be read: they count as empty,
// so a total below them is too small.

#include <cstdint>
#include <string>
#include <vector>

#include "tally/dir_table.h"

namespace script_output {

struct UnreadableDirectories {
    std::int64_t Count = 0;
    std::vector<std::string> First;  // the paths of the first few, in display order

    void Add(std::string_view path);
};

// The records of r marked tally::kMarkReadError.
UnreadableDirectories UnreadableIn(const tally::DirectoryResult& r);

// "quillmere: N directories could not be read (counted as empty): P1, P2, ..." with a line
// end; empty when there are none.
std::string UnreadableNote(const UnreadableDirectories& unreadable);

}  // namespace script_output
