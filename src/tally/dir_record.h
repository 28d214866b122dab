#pragma once
// One directory of a result.

#include <cstdint>
#include <string_view>

#include "tally/size_value.h"

namespace tally {

// A directory name: up to 255 bytes kept in the table's name store (never moved while
// the table lives), or static text for records built on the spot.
struct DirName {
    char* Data = nullptr;
    std::uint8_t Size = 0;
    std::string_view View() const { return {Data, Size}; }
};

struct TDirRecord {
    std::int32_t Parent;      // -1 for the root record
    std::int16_t Level;       // 1 for the start directory
    std::int32_t FirstChild;  // LastChild < FirstChild: no subdirectories
    std::int32_t LastChild;
    std::int32_t OwnFiles;
    std::int32_t TotalFiles;
    SizeValue OwnSize;
    SizeValue TotalSize;
    std::uint8_t Listed;
    DirName Name;  // empty for the root record, whose path is ResultPath
};

// What a directory costs in memory besides its name's bytes (kept in the table's name store).
static_assert(sizeof(TDirRecord) <= 56, "a record of the table grew");

}  // namespace tally
