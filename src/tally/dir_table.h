#pragma once
// The one result the program holds: the directory table, the header of the result and the
// listing filter it is shown with. Records live in blocks of 256 that never move once
// allocated, so a reference to a record stays valid while further records are appended; the
// index of the blocks grows as the table does, as far as memory and the 32-bit indices of
// results files allow.

#include <cassert>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tally/dir_record.h"
#include "tally/file_facts.h"
#include "tally/later_sizes.h"
#include "tally/result_making.h"

namespace tally {

inline constexpr int kRecordsPerBlock = 256;
inline constexpr std::int32_t kMaxRecords = std::numeric_limits<std::int32_t>::max();

// Append-only storage for names; chunks never move, so DirName pointers stay valid.
class NameStore {
public:
    DirName Add(std::string_view name);  // name cut to 255 bytes
    void Clear();

private:
    std::vector<std::unique_ptr<unsigned char[]>> chunks_;
    std::size_t used_ = 0;  // bytes used in the last chunk
};

// What a result is, beside its records.
struct ResultHeader {
    std::string ResultPath;  // start path, always ending in "/"
    double ResultTime = 0;   // day 1 = 1 January of the year 1, fraction = time of day
    SizeValue FreeSpace;
    std::int16_t MaxLevel = 1;  // the deepest Level in the table
    std::int16_t NameWidth = 0;
    SizeValue GraphMax;
    SizeValue GraphMin;
    double CompareTime = 0;  // a comparison: the earlier result's time and free space
    SizeValue CompareFree;
    ResultMaking Making;     // how the result was counted, and whether its names are exact
    FileFacts Facts;         // what the walk found out about the files, when it was asked
    FileFacts EarlierFacts;  // a comparison: the earlier result's
};

// Which records the listing shows. Thresholds of 0 list every record.
struct ListingFilter {
    SizeValue ListThreshold;      // totals at or above it are listed (in compare mode: increases)
    SizeValue DecreaseThreshold;  // compare mode: totals at or below it are listed
    bool IncludeUnchanged = false;
    bool CompareMode = false;  // the table holds a comparison: changes, not sizes
};

class DirectoryResult {
public:
    // A table of at most capacity records (tests make small ones).
    explicit DirectoryResult(std::int32_t capacity = kMaxRecords) : capacity_(capacity) {}
    // One owner: a result is lent, never copied.
    DirectoryResult(const DirectoryResult&) = delete;
    DirectoryResult& operator=(const DirectoryResult&) = delete;
    DirectoryResult(DirectoryResult&&) = default;
    DirectoryResult& operator=(DirectoryResult&&) = default;

    // The index of the last record; -1 for an empty table.
    std::int32_t LastIndex() const { return count_ - 1; }
    bool Empty() const { return count_ == 0; }
    // True when no record can be appended because the table holds its capacity.
    bool Full() const { return count_ >= capacity_; }

    // Appends record index, which must be LastIndex() + 1 (a new block at every multiple of
    // 256), and returns it uninitialised. nullptr, and nothing appended, for any other
    // index, a full table or no memory for a block or the block index.
    TDirRecord* GetDirRecord(std::int32_t index);
    // An existing record, 0 <= i <= LastIndex() (checked in debug builds): Record to read
    // it, EditRecord to change it.
    const TDirRecord& Record(std::int32_t i) const { return At(i); }
    TDirRecord& EditRecord(std::int32_t i) { return At(i); }
    // Stores the name (cut to 255 bytes) in the table's name store. Throws std::bad_alloc.
    void SetName(TDirRecord& r, std::string_view name) { r.Name = names_.Add(name); }
    // Empties the table; the header and the filter stay as they are.
    void FreeDirRecords();

    const ResultHeader& Header() const { return header_; }
    const ListingFilter& Filter() const { return filter_; }

    // Writers of the header, each of what it names.
    void SetResultPath(std::string path) { header_.ResultPath = std::move(path); }
    void SetResultTime(double time) { header_.ResultTime = time; }
    void SetFreeSpace(SizeValue free) { header_.FreeSpace = free; }
    void SetMaking(ResultMaking making) { header_.Making = std::move(making); }
    void SetFacts(FileFacts facts) { header_.Facts = std::move(facts); }
    void SetNameWidth(std::int16_t width) { header_.NameWidth = width; }
    void SetGraphRange(SizeValue min, SizeValue max) {
        header_.GraphMin = min;
        header_.GraphMax = max;
    }
    // MaxLevel := level when the table reaches deeper than it says.
    void NoteLevel(std::int16_t level) {
        if (level > header_.MaxLevel) header_.MaxLevel = level;
    }
    // The depth, name width and graph range of no table, before one is filled.
    void ResetShape() {
        header_.MaxLevel = 1;
        header_.NameWidth = 0;
        header_.GraphMin = header_.GraphMax = SizeValue();
    }
    // The result becomes the earlier side of a comparison: its time, free space and facts
    // are kept as CompareTime, CompareFree and EarlierFacts.
    void KeepAsEarlier() {
        header_.CompareTime = header_.ResultTime;
        header_.CompareFree = header_.FreeSpace;
        header_.EarlierFacts = header_.Facts;
    }
    // The records the listing shows from now on.
    void SetFilter(const ListingFilter& filter) { filter_ = filter; }
    // A comparison made here: the directories' later sizes (empty for a walk, a result
    // read, a saved comparison opened); emptied with the records.
    const LaterSizes& Later() const { return later_; }
    void SetLater(LaterSizes later) { later_ = std::move(later); }

private:
    TDirRecord& At(std::int32_t i) const {
        assert(i >= 0 && i < count_);
        return blocks_[i >> 8][i & 0xFF];
    }

    ResultHeader header_;
    ListingFilter filter_;
    LaterSizes later_;
    std::vector<std::unique_ptr<TDirRecord[]>> blocks_;
    std::int32_t count_ = 0;
    std::int32_t capacity_;
    NameStore names_;
};

}  // namespace tally
