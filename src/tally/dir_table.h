#pragma once
// The directory table and the header of the one result the program holds.
// Records live in blocks of 256 that never move once allocated, so a reference to a
// record stays valid while further records are appended.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tally/dir_record.h"

namespace tally {

inline constexpr int kRecordsPerBlock = 256;
inline constexpr int kMaxBlocks = 8001;
inline constexpr std::int32_t kMaxRecords = kRecordsPerBlock * kMaxBlocks;  // 2,048,256

// Append-only storage for names; chunks never move, so DirName pointers stay valid.
class NameStore {
public:
    DirName Add(std::string_view name);  // name cut to 255 bytes
    void Clear();

private:
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t used_ = 0;  // bytes used in the last chunk
};

class DirectoryResult {
public:
    // Returns record Index; asking for LastIndex + 1 appends it (a new block at every
    // multiple of 256). Returns nullptr only when an append cannot be made: the table
    // is full or memory for a block cannot be had.
    TDirRecord* GetDirRecord(std::int32_t Index);
    // An existing record, 0 <= i <= LastIndex.
    TDirRecord& Record(std::int32_t i) { return blocks_[i >> 8][i & 0xFF]; }
    const TDirRecord& Record(std::int32_t i) const { return blocks_[i >> 8][i & 0xFF]; }
    void FreeDirRecords();
    void SetName(TDirRecord& r, std::string_view name) { r.Name = names_.Add(name); }
    // Makes LevelCurrent and LevelLast hold indexes up to level `deepest` + 1.
    void EnsureLevelCapacity(int deepest);

    std::int32_t LastIndex = -1;

    // Header members of the result.
    std::string ResultPath;  // start path, always ending in "/"
    double ResultTime = 0;   // day 1 = 1 January of the year 1, fraction = time of day
    SizeValue FreeSpace;
    std::int16_t MaxLevel = 1;
    std::int16_t NameWidth = 0;
    SizeValue GraphMax;
    SizeValue GraphMin;
    bool Cancelled = false;
    bool CompareMode = false;
    SizeValue ListThreshold;
    SizeValue DecreaseThreshold;
    bool IncludeUnchanged = false;
    SizeValue ClusterSize;
    double CompareTime = 0;
    SizeValue CompareFree;

    // Working storage of the row walk, indexed by level; sized to the deepest level met.
    std::vector<std::int32_t> LevelCurrent = std::vector<std::int32_t>(258);
    std::vector<std::int32_t> LevelLast = std::vector<std::int32_t>(258);

private:
    std::array<std::unique_ptr<TDirRecord[]>, kMaxBlocks> blocks_;
    NameStore names_;
};

}  // namespace tally
