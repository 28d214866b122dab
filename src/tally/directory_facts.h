#pragma once
// The facts about the files of one directory that a walk was asked for, gathered while the
// directory is read (on any thread) and taken into the result's facts in table order.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tally/file_facts.h"
#include "tally/size_value.h"

namespace tally {

// What the readings of one walk are asked for, and what they share.
struct FactsRequest {
    FactsAsked Asked;
    std::int64_t Now = 0;  // the time the ages are counted back from (seconds since 1970)
    // Counting rounded sizes: the cluster in whole bytes (0: exact sizes), -1 when it is not
    // a whole number of bytes.
    std::int64_t ClusterBytes = 0;
    // Files smaller than this cannot be among the walk's largest any more; it only grows.
    const std::atomic<std::int64_t>* Floor = nullptr;
};

class DirectoryFacts {
public:
    // A file of the directory, counted as bytes. Throws std::bad_alloc.
    void Add(const FactsRequest& request, std::string_view name, std::int64_t bytes,
             std::uint32_t owner, std::int64_t modified);
    // Empty again, keeping the memory for the next directory.
    void Clear();
    bool Empty() const { return empty_; }

    struct Candidate {
        std::int64_t Bytes;
        std::string Name;
    };
    // At most the number asked of the directory's largest files, in no order.
    const std::vector<Candidate>& Largest() const { return largest_; }
    struct Owned {
        std::uint32_t Uid;
        FileCount Count;
    };
    const std::vector<Owned>& Owners() const { return owners_; }
    const std::array<FileCount, kAgeSpans>& Ages() const { return ages_; }
    // The last modification of the newest file; 0 with no file.
    std::int64_t Newest() const { return newest_; }

private:
    void AddLarge(const FactsRequest& request, std::string_view name, std::int64_t bytes);

    bool empty_ = true;
    std::vector<Candidate> largest_;  // a heap whose front is the smallest kept
    std::vector<Owned> owners_;
    std::array<FileCount, kAgeSpans> ages_{};
    std::int64_t newest_ = 0;
};

// The bytes a file of size counts as, rounded up to cluster (whose whole bytes request
// holds) as the directory's own size rounds it.
std::int64_t RoundedBytes(const FactsRequest& request, std::int64_t size, SizeValue cluster);

}  // namespace tally
