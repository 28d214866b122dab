#pragma once
// Gathers the facts of every directory of a walk into the result's, in table order, so
// that a threaded walk finds the same as a single one. What it keeps is bounded: the
// largest files asked for, one total per owner and one per span of age.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tally/counting.h"
#include "tally/dir_table.h"
#include "tally/directory_facts.h"
#include "tally/file_facts.h"

namespace tally {

class FactsCollector {
public:
    // The facts asked of a walk counted as counting says, ages counted back from now
    // (seconds since 1970).
    FactsCollector(FactsAsked asked, Counting counting, std::int64_t now);
    FactsCollector(const FactsCollector&) = delete;
    FactsCollector& operator=(const FactsCollector&) = delete;

    // What the readings are asked for; lives as long as the collector.
    const FactsRequest& Request() const { return request_; }
    // The facts of the files of record index of r, whose path is in the table. Throws
    // std::bad_alloc.
    void Take(const DirectoryResult& r, std::int32_t index, const DirectoryFacts& facts);
    // A file of several links met in record index, counted there as bytes; first: the
    // walk counts the file here (at its first link). Throws std::bad_alloc.
    void TakeLink(const DirectoryResult& r, std::int32_t index, std::string_view name,
                  std::int64_t bytes, bool first, std::uint32_t owner, std::int64_t modified);
    // What was found, sorted, the owners named.
    FileFacts Finish() const;

private:
    void Offer(const DirectoryResult& r, std::int32_t index, std::string_view name,
               std::int64_t bytes);
    void Count(std::uint32_t owner, std::int64_t modified, std::int64_t bytes);

    FactsRequest request_;
    std::atomic<std::int64_t> floor_{0};
    std::vector<LargeFile> largest_;  // a heap whose front is the smallest kept
    std::unordered_map<std::uint32_t, FileCount> owners_;
    std::array<FileCount, kAgeSpans> ages_{};
    std::string path_;  // the path being built
};

// The path of record index below the result's path, with a "/" at its end ("" for the
// start directory).
std::string PathBelow(const DirectoryResult& r, std::int32_t index);

// A time as a record keeps its newest file's: seconds since 1970 within 1 and 2^32 - 1
// (0 stands for no file).
std::uint32_t RecordTime(std::int64_t seconds);

}  // namespace tally
