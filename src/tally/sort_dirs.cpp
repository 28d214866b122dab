#include "tally/sort_dirs.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace tally {

namespace {

unsigned char Capital(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 32) : u;
}

// What the comparison of a record reads, gathered once per range.
struct SortItem {
    Extended Size;
    std::int32_t Files;
    std::string_view Name;
    std::int32_t Offset;  // position in the range before the sort
};

// True when a belongs strictly before b for key.
bool Before(const SortItem& a, const SortItem& b, SortKey key) {
    if (key == SortKey::Size && a.Size != b.Size) return a.Size > b.Size;
    if (key == SortKey::Files && a.Files != b.Files) return a.Files > b.Files;
    return CompareNames(a.Name, b.Name) < 0;
}

}  // namespace

std::optional<SortKey> SortKeyOfItem(int itemIndex) {
    static constexpr SortKey kItems[] = {SortKey::Name, SortKey::Size, SortKey::Files};
    if (itemIndex < 0 || itemIndex >= static_cast<int>(std::size(kItems))) return std::nullopt;
    return kItems[itemIndex];
}

int CompareNames(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Capital(a[i]);
        const unsigned char y = Capital(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

void SwapDirRecords(TDirRecord& a, TDirRecord& b) {
    std::swap(a, b);
}

void SortRange(DirectoryResult& r, std::int32_t first, std::int32_t last, SortKey key) {
    first = std::max(first, 0);
    last = std::min(last, r.LastIndex());
    if (last <= first) return;
    std::vector<SortItem> items;
    items.reserve(static_cast<std::size_t>(last - first) + 1);
    for (std::int32_t i = first; i <= last; ++i) {
        const TDirRecord& rec = r.Record(i);
        items.push_back({rec.TotalSize.Widen(), rec.TotalFiles, rec.Name.View(), i - first});
    }
    // A stable sort keeps records with equal keys in their order, as exchanging only
    // out-of-order neighbours would.
    std::stable_sort(items.begin(), items.end(),
                     [key](const SortItem& a, const SortItem& b) { return Before(a, b, key); });
    std::vector<TDirRecord> before;
    before.reserve(items.size());
    for (std::int32_t i = first; i <= last; ++i) before.push_back(r.Record(i));
    // Whole records move, each with its own child range, so every subtree stays attached.
    for (std::size_t j = 0; j < items.size(); ++j) {
        r.Record(first + static_cast<std::int32_t>(j)) = before[items[j].Offset];
    }
}

void SortDirs(DirectoryResult& r, SortKey key) {
    for (std::int32_t n = r.LastIndex(); n >= 0; --n) {
        const TDirRecord& rec = r.Record(n);
        if (rec.LastChild > rec.FirstChild) SortRange(r, rec.FirstChild, rec.LastChild, key);
    }
}

void SortDirs(DirectoryResult& r, std::optional<SortKey> key) {
    if (key) SortDirs(r, *key);
}

}  // namespace tally
