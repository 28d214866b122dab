/*
 * Gathers, file by file, what a walk asked about one directory: its largest files, the files and
 * bytes of each owner, and those of each age span with the newest modification time. Add updates
 * just the figures asked for and passes files on to AddLarge, which keeps a heap of limited size.
 * RoundedBytes stands apart: it gives the reader of a directory the byte count to pass to Add when
 * sizes are rounded.
 */
#include "tally/directory_facts.h"

#include <algorithm>

#include "tally/own_sum.h"

namespace tally {

namespace {

// The heap's order: its front is the file every other is larger than.
bool Larger(const DirectoryFacts::Candidate& a, const DirectoryFacts::Candidate& b) {
    return LargerFile(a.Bytes, a.Name, b.Bytes, b.Name);
}

}  // namespace

void DirectoryFacts::Add(const FactsRequest& request, std::string_view name, std::int64_t bytes,
                         std::uint32_t owner, std::int64_t modified) {
    empty_ = false;
    const FactsAsked& asked = request.Asked;
    if (asked.LargestFiles > 0) AddLarge(request, name, bytes);
    if (asked.Owners) {
        auto it = std::find_if(owners_.begin(), owners_.end(),
                               [owner](const Owned& o) { return o.Uid == owner; });
        if (it == owners_.end()) it = owners_.insert(owners_.end(), Owned{owner, {}});
        ++it->Count.Files;
        it->Count.Bytes += bytes;
    }
    if (asked.Ages) {
        FileCount& span = ages_[static_cast<std::size_t>(AgeSpanOf(modified, request.Now))];
        ++span.Files;
        span.Bytes += bytes;
        newest_ = std::max(newest_, modified);
    }
}

// Keeps the file when it is among the directory's largest so far and may be among the walk's.
void DirectoryFacts::AddLarge(const FactsRequest& request, std::string_view name,
                              std::int64_t bytes) {
    // A file equal to Floor goes on, as LargerFile also weighs the name. A relaxed read is enough:
    // Floor only grows, so an old value may let in a file too many but drops none wrongly.
    if (request.Floor && bytes < request.Floor->load(std::memory_order_relaxed)) return;
    const auto most = static_cast<std::size_t>(request.Asked.LargestFiles);
    if (largest_.size() == most) {
        const Candidate& least = largest_.front();
        // With 2 files asked for and sizes 10 and 30 kept, a file of 20 beats the front, 10;
        // pop_heap moves that one to the back, where it is overwritten.
        if (!LargerFile(bytes, name, least.Bytes, least.Name)) return;
        std::pop_heap(largest_.begin(), largest_.end(), Larger);
        largest_.back().Bytes = bytes;
        largest_.back().Name.assign(name);
    } else {
        largest_.push_back({bytes, std::string(name)});
    }
    std::push_heap(largest_.begin(), largest_.end(), Larger);
}

void DirectoryFacts::Clear() {
    empty_ = true;
    largest_.clear();
    owners_.clear();
    ages_ = {};
    newest_ = 0;
}

std::int64_t RoundedBytes(const FactsRequest& request, std::int64_t size, SizeValue cluster) {
    const std::int64_t c = request.ClusterBytes;
    if (c == 0 || size < 0) return size;
    // With c = 4096 a size of 8192 stays, and 8193 becomes (2 + 1) * 4096 = 12288.
    if (c > 0) return size % c == 0 ? size : (size / c + 1) * c;
    return static_cast<std::int64_t>(Rounded(size, cluster).Widen());
}

}  // namespace tally
