/*
 * Keeps sizes in a vector keyed by the address of a record's stored name, not its text: Note
 * appends, Seal sorts, and Own then searches by halves.
 */
#include "tally/later_sizes.h"

#include <algorithm>
#include <functional>

namespace tally {

namespace {

// std::less orders pointers into separate allocations too, which a plain < does not guarantee.
bool Before(const unsigned char* a, const unsigned char* b) {
    return std::less<const unsigned char*>()(a, b);
}

}  // namespace

void LaterSizes::Note(const TDirRecord& rec, SizeValue own) {
    entries_.push_back({rec.Name.Stored, own});
}

void LaterSizes::Seal() {
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return Before(a.Name, b.Name); });
    entries_.shrink_to_fit();
}

std::optional<SizeValue> LaterSizes::Own(const TDirRecord& rec) const {
    const unsigned char* name = rec.Name.Stored;
    const auto at = std::lower_bound(
        entries_.begin(), entries_.end(), name,
        [](const Entry& e, const unsigned char* key) { return Before(e.Name, key); });
    if (at == entries_.end() || at->Name != name) return std::nullopt;
    return at->Own;
}

}  // namespace tally
