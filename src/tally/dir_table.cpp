/*
 * Grows the directory table and its names in fixed blocks that stay put, so pointers into them
 * hold while more is appended, until FreeDirRecords drops records, names and later sizes together.
 */
#include "tally/dir_table.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tally {

namespace {
constexpr std::size_t kChunkSize = 64 * 1024;
}

DirName NameStore::Add(std::string_view name) {
    const auto size = std::min<std::size_t>(name.size(), 255);
    if (size == 0) return {};
    // The longest entry takes 256 bytes, so a new chunk fits any name; the tail of the old chunk
    // stays unused.
    if (chunks_.empty() || used_ + 1 + size > kChunkSize) {
        chunks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(kChunkSize));
        used_ = 0;
    }
    unsigned char* at = chunks_.back().get() + used_;
    at[0] = static_cast<unsigned char>(size);
    std::memcpy(at + 1, name.data(), size);
    used_ += 1 + size;
    return {at};
}

void NameStore::Clear() {
    chunks_.clear();
    used_ = 0;
}

TDirRecord* DirectoryResult::GetDirRecord(std::int32_t index) {
    if (index != count_ || Full()) return nullptr;
    if (index % kRecordsPerBlock == 0) {
        // The index may move as it grows; the blocks it points to do not.
        try {
            blocks_.push_back(std::make_unique_for_overwrite<TDirRecord[]>(kRecordsPerBlock));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    // Raised after the block exists, so a failed allocation leaves the table as it was, but before
    // At, which asserts index < count_.
    ++count_;
    return &At(index);
}

void DirectoryResult::FreeDirRecords() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    names_.Clear();
    later_.Clear();
    count_ = 0;
}

}  // namespace tally
