/*
 * Holds the orderings and groupings that make lists of file facts come out the same whatever order
 * they were gathered in. Ties in size are settled by path for files, and by file count and then
 * uid for owners.
 */
#include "tally/file_facts.h"

#include <algorithm>

namespace tally {

FactsAsked Joined(const FactsAsked& a, const FactsAsked& b) {
    return {std::max(a.LargestFiles, b.LargestFiles), a.Owners || b.Owners, a.Ages || b.Ages};
}

bool LargerFile(std::int64_t aBytes, std::string_view aPath, std::int64_t bBytes,
                std::string_view bPath) {
    if (aBytes != bBytes) return aBytes > bBytes;
    return aPath < bPath;
}

bool LargerFile(const LargeFile& a, const LargeFile& b) {
    return LargerFile(a.Bytes, a.Path, b.Bytes, b.Path);
}

int AgeSpanOf(std::int64_t modified, std::int64_t now) {
    constexpr std::int64_t kDay = 86400;
    const std::int64_t age = now - modified;
    // A file exactly 86400 seconds old is no longer below one day and falls in span 1; a negative
    // age, from a time after now, gives span 0.
    for (int k = 0; k < kAgeSpans - 1; ++k)
        if (age < kAgeSpanDays[static_cast<std::size_t>(k)] * kDay) return k;
    return kAgeSpans - 1;
}

void SortOwners(std::vector<OwnerTotal>& owners) {
    std::sort(owners.begin(), owners.end(), [](const OwnerTotal& a, const OwnerTotal& b) {
        if (a.Count.Bytes != b.Count.Bytes) return a.Count.Bytes > b.Count.Bytes;
        if (a.Count.Files != b.Count.Files) return a.Count.Files > b.Count.Files;
        return a.Uid < b.Uid;
    });
}

std::string OwnerText(const OwnerTotal& owner) {
    return owner.Name.empty() ? std::to_string(owner.Uid) : owner.Name;
}

}  // namespace tally
