/*
 * Merges the facts of one directory after another into running totals and a bounded heap of the
 * largest files, then hands out a sorted result. Take adds what a reading has already summed up,
 * while TakeLink adds a single file of several links; both pass candidates for the list to Offer.
 * Once the heap is full, Offer publishes its smallest size in floor_, which the request points to.
 * Finish works on copies, so the collected state stays as it was.
 */
#include "tally/facts_collector.h"

#include <algorithm>
#include <limits>

#include "platform/user_names.h"

namespace tally {

namespace {

// Counting rounded sizes: the cluster in whole bytes, -1 when it is not whole.
std::int64_t WholeClusterBytes(const Counting& counting) {
    if (counting.SpaceOnDisk) return 0;
    const Extended c = counting.Cluster.Widen();
    if (c <= 0) return 0;
    if (c != static_cast<Extended>(static_cast<std::int64_t>(c)) || c > Extended{1} * (1LL << 62))
        return -1;
    return static_cast<std::int64_t>(c);
}

// As the heap's less-than this keeps the smallest file at the front; as the sort order in Finish
// it puts the largest first.
bool Larger(const LargeFile& a, const LargeFile& b) {
    return LargerFile(a, b);
}

}  // namespace

FactsCollector::FactsCollector(FactsAsked asked, Counting counting, std::int64_t now) {
    request_.Asked = asked;
    request_.Now = now;
    request_.ClusterBytes = WholeClusterBytes(counting);
    request_.Floor = &floor_;
}

void FactsCollector::Take(const DirectoryResult& r, std::int32_t index,
                          const DirectoryFacts& facts) {
    if (facts.Empty()) return;
    for (const DirectoryFacts::Candidate& c : facts.Largest()) Offer(r, index, c.Name, c.Bytes);
    for (const DirectoryFacts::Owned& o : facts.Owners()) {
        FileCount& total = owners_[o.Uid];
        total.Files += o.Count.Files;
        total.Bytes += o.Count.Bytes;
    }
    for (std::size_t k = 0; k < ages_.size(); ++k) {
        ages_[k].Files += facts.Ages()[k].Files;
        ages_[k].Bytes += facts.Ages()[k].Bytes;
    }
}

void FactsCollector::TakeLink(const DirectoryResult& r, std::int32_t index, std::string_view name,
                              std::int64_t bytes, bool first, std::uint32_t owner,
                              std::int64_t modified) {
    // A list of length zero would count as full while empty, and Offer would then look at a front
    // that does not exist.
    if (first && request_.Asked.LargestFiles > 0) Offer(r, index, name, bytes);
    Count(owner, modified, bytes);
}

void FactsCollector::Count(std::uint32_t owner, std::int64_t modified, std::int64_t bytes) {
    if (request_.Asked.Owners) {
        FileCount& total = owners_[owner];
        ++total.Files;
        total.Bytes += bytes;
    }
    if (request_.Asked.Ages) {
        FileCount& span = ages_[static_cast<std::size_t>(AgeSpanOf(modified, request_.Now))];
        ++span.Files;
        span.Bytes += bytes;
    }
}

// The path is built only for a file that may enter the list.
void FactsCollector::Offer(const DirectoryResult& r, std::int32_t index, std::string_view name,
                           std::int64_t bytes) {
    const auto most = static_cast<std::size_t>(request_.Asked.LargestFiles);
    const bool full = largest_.size() == most;
    // A file of equal size goes on, since its path may still sort before that of the smallest
    // kept.
    if (full && bytes < largest_.front().Bytes) return;
    path_ = PathBelow(r, index);
    path_ += name;
    if (full) {
        if (!LargerFile(bytes, path_, largest_.front().Bytes, largest_.front().Path)) return;
        // Moves the smallest kept file to the back, where it is overwritten; the push_heap below
        // restores the heap.
        std::pop_heap(largest_.begin(), largest_.end(), Larger);
        largest_.back().Bytes = bytes;
        largest_.back().Path.swap(path_);
    } else {
        largest_.push_back({bytes, path_});
    }
    std::push_heap(largest_.begin(), largest_.end(), Larger);
    // Until the list is full the floor stays 0, as any size may still enter. After that it only
    // rises, so an outdated value is merely too low.
    if (largest_.size() == most) floor_.store(largest_.front().Bytes, std::memory_order_relaxed);
}

FileFacts FactsCollector::Finish() const {
    FileFacts facts;
    facts.Asked = request_.Asked;
    facts.Largest = largest_;
    std::sort(facts.Largest.begin(), facts.Largest.end(), Larger);
    for (const auto& [uid, count] : owners_)
        facts.Owners.push_back({uid, platform::UserName(uid).value_or(std::string()), count});
    SortOwners(facts.Owners);
    if (request_.Asked.Ages) {
        facts.Ages = ages_;
        facts.AgesFrom = request_.Now;
    }
    return facts;
}

std::string PathBelow(const DirectoryResult& r, std::int32_t index) {
    std::vector<std::int32_t> chain;
    // Climbs from the record to the start directory, so the names come out deepest first and are
    // joined in reverse: "b" inside "a" gives "a/b/".
    for (std::int32_t j = index; j > 0; j = r.Record(j).Parent) chain.push_back(j);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += r.Record(*it).Name.View();
        path += '/';
    }
    return path;
}

// Zero and times before 1970 become 1, and 4294967296 becomes 4294967295.
std::uint32_t RecordTime(std::int64_t seconds) {
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(seconds, 1, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace tally
