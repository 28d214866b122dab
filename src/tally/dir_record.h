#pragma once
// One directory of a result.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "tally/size_value.h"

namespace tally {

// A directory name: up to 255 bytes kept in the table's name store (never moved while the
// table lives) as a length byte followed by the bytes, so a record holds one pointer.
struct DirName {
    unsigned char* Stored = nullptr;  // nullptr: the empty name
    std::string_view View() const {
        if (!Stored) return {};
        return {reinterpret_cast<const char*>(Stored + 1), Stored[0]};
    }
    // The bytes of a stored name, for rewriting them in place.
    char* Bytes() const { return reinterpret_cast<char*>(Stored + 1); }
};

// Marks of a record. A directory that could not be read counts as empty; a comparison's
// directory that only the later result holds is new, one only the earlier holds is gone.
inline constexpr std::uint8_t kMarkReadError = 1;
inline constexpr std::uint8_t kMarkNew = 2;
inline constexpr std::uint8_t kMarkGone = 4;

// The fields are ordered for the least padding; results files store them in their own order.
struct TDirRecord {
    std::int32_t Parent;      // -1 for the root record
    std::int32_t FirstChild;  // LastChild < FirstChild: no subdirectories
    std::int32_t LastChild;
    std::int32_t OwnFiles;
    std::int32_t TotalFiles;
    SizeValue OwnSize;
    SizeValue TotalSize;
    std::int16_t Level;  // 1 for the start directory
    std::uint8_t Listed;
    std::uint8_t Marks = 0;  // kMark... flags: what a listing for scripts says beside the figures
    // When the walk was asked the age of the data: the last modification of the newest file
    // in it and below (seconds since 1970, see RecordTime); 0: none, or not asked.
    std::uint32_t NewestFile = 0;
    DirName Name;  // empty for the root record, whose path is ResultPath
};

// File counts are 32-bit; a sum beyond that range stays at its end instead of wrapping.
inline std::int32_t AddCount(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// What a directory costs in memory besides its name (kept in the table's name store).
static_assert(sizeof(TDirRecord) <= 48, "a record of the table grew");

}  // namespace tally
