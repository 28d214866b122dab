#pragma once
// How far work that makes no walk of the host's has come: a read of a results file or an
// export, or the walk of an export, which keeps no table.

#include <cstdint>
#include <string_view>

namespace command_run {

class WorkProgress {
public:
    virtual ~WorkProgress() = default;
    // The read of the file at path (its bytes) has come this far.
    virtual void Reading(std::string_view path, std::int64_t bytesRead) = 0;
    // The walk has read this many directories, and files of these bytes, and reads the
    // directory at path (its bytes).
    virtual void Walking(std::int64_t directories, std::int64_t files, std::int64_t bytes,
                         std::string_view path) = 0;
};

}  // namespace command_run
