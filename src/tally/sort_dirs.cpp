#include "tally/sort_dirs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <utility>
#include <vector>

namespace tally {

namespace {

unsigned char Capital(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 32) : u;
}

// What the comparison of a record reads, gathered once per range in 20 bytes, so that
// sorting a directory of millions of subdirectories needs little beside the table: the key
// and the first eight bytes of the name, each in two halves (larger keys first, names in
// name order), and the position in the range before the sort. Equal keys are told apart by
// the name prefix the item carries, and only names equal in their first eight bytes are
// read from the records, so many equal sizes or file counts cost what the name sort does.
struct SortItem {
    std::uint32_t KeyHigh;
    std::uint32_t KeyLow;
    std::uint32_t NameHigh;
    std::uint32_t NameLow;
    std::int32_t Offset;
};
static_assert(sizeof(SortItem) == 20);

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

// The first eight bytes of the name as CompareNames sees them, in the order it gives.
std::uint64_t NamePrefix(std::string_view name) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < name.size() ? Capital(name[i]) : 0);
    return prefix;
}

// Larger sizes and file counts first (the sign bit flipped orders signed keys as unsigned
// ones); the name sort has one key for all and is decided by the names.
SortItem ItemOf(const TDirRecord& rec, SortKey key, std::int32_t offset) {
    std::uint64_t k = 0;
    if (key == SortKey::Size) k = static_cast<std::uint64_t>(rec.TotalSize.OrderKey()) ^ kSignBit;
    if (key == SortKey::Files)
        k = static_cast<std::uint64_t>(std::int64_t{rec.TotalFiles}) ^ kSignBit;
    const std::uint64_t name = NamePrefix(rec.Name.View());
    return {static_cast<std::uint32_t>(k >> 32), static_cast<std::uint32_t>(k),
            static_cast<std::uint32_t>(name >> 32), static_cast<std::uint32_t>(name), offset};
}

// Ranges of at least this many records are first put in order by the item's key and name
// prefix a byte at a time, from the most significant down, which costs the same for each
// record however wide the directory; smaller groups are sorted by comparison.
constexpr std::size_t kByteSortFrom = 256;

constexpr int kDigits = 16;

// The 16 bytes that order items as the comparison does, most significant first: the key,
// larger first, then the name prefix.
std::uint64_t OrderHigh(const SortItem& item) {
    return ~((std::uint64_t{item.KeyHigh} << 32) | item.KeyLow);
}
std::uint64_t OrderLow(const SortItem& item) {
    return (std::uint64_t{item.NameHigh} << 32) | item.NameLow;
}

// Byte `digit` (0: the most significant) of those 16.
unsigned DigitOf(const SortItem& item, int digit) {
    const std::uint64_t half = digit < 8 ? OrderHigh(item) : OrderLow(item);
    return static_cast<unsigned>((half >> (56 - 8 * (digit % 8))) & 0xFF);
}

// The first byte in which some of the n items differ; kDigits when they agree in all 16.
int FirstDifference(const SortItem* items, std::size_t n) {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    for (std::size_t i = 1; i < n; ++i) {
        high |= OrderHigh(items[i]) ^ OrderHigh(items[0]);
        low |= OrderLow(items[i]) ^ OrderLow(items[0]);
    }
    if (high != 0) return std::countl_zero(high) / 8;
    return low != 0 ? 8 + std::countl_zero(low) / 8 : kDigits;
}

// Sorts n items as before does. A large group is put into one bucket per value of the first
// byte in which its items differ, in place, and each bucket sorted the same way; items equal
// in all 16 bytes, and small groups, are sorted by before.
template <typename Before>
void SortByBytes(SortItem* items, std::size_t n, const Before& before) {
    const int digit = n < kByteSortFrom ? kDigits : FirstDifference(items, n);
    if (digit == kDigits) {
        std::sort(items, items + n, before);
        return;
    }
    std::array<std::size_t, 256> count{};
    for (std::size_t i = 0; i < n; ++i) ++count[DigitOf(items[i], digit)];
    std::array<std::size_t, 256> next{};
    std::array<std::size_t, 256> end{};
    for (std::size_t b = 0, at = 0; b < 256; ++b) {
        next[b] = at;
        at += count[b];
        end[b] = at;
    }
    for (unsigned b = 0; b < 256; ++b) {
        while (next[b] < end[b]) {
            SortItem item = items[next[b]];
            for (unsigned d = DigitOf(item, digit); d != b; d = DigitOf(item, digit))
                std::swap(item, items[next[d]++]);
            items[next[b]++] = item;
        }
    }
    for (std::size_t b = 0, at = 0; b < 256; at += count[b], ++b)
        if (count[b] > 1) SortByBytes(items + at, count[b], before);
}

// Puts the record from items[j].Offset at position j of the range, following each cycle
// of the permutation with one record held aside.
void Permute(DirectoryResult& r, std::int32_t first, std::vector<SortItem>& items) {
    const auto n = static_cast<std::int32_t>(items.size());
    for (std::int32_t j = 0; j < n; ++j) {
        if (items[j].Offset == j) continue;
        const TDirRecord held = r.Record(first + j);
        for (std::int32_t k = j;;) {
            const std::int32_t from = items[k].Offset;
            items[k].Offset = k;
            if (from == j) {
                r.EditRecord(first + k) = held;
                break;
            }
            r.EditRecord(first + k) = r.Record(first + from);
            k = from;
        }
    }
}

// True when a record of the sorted range is not at its place before the sort.
bool Reorders(const std::vector<SortItem>& items) {
    for (std::size_t j = 0; j < items.size(); ++j)
        if (items[j].Offset != static_cast<std::int32_t>(j)) return true;
    return false;
}

// The children of record at name it as their parent.
void LinkChildren(DirectoryResult& r, std::int32_t at) {
    const TDirRecord& rec = r.Record(at);
    for (std::int32_t c = rec.FirstChild; c <= rec.LastChild; ++c) r.EditRecord(c).Parent = at;
}

}  // namespace

std::optional<SortKey> SortKeyOfItem(int itemIndex) {
    static constexpr SortKey kItems[] = {SortKey::Name, SortKey::Size, SortKey::Files};
    if (itemIndex < 0 || itemIndex >= static_cast<int>(std::size(kItems))) return std::nullopt;
    return kItems[itemIndex];
}

int CompareNames(std::string_view a, std::string_view b) {
    if (const int aside = CompareNamesIgnoringCase(a, b); aside != 0) return aside;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

int CompareNamesIgnoringCase(std::string_view a, std::string_view b) {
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
    for (std::int32_t i = first; i <= last; ++i)
        items.push_back(ItemOf(r.Record(i), key, i - first));
    // Larger keys first, then names; equal records keep their order (the offset decides),
    // as exchanging only out-of-order neighbours would.
    const auto before = [&r, first](const SortItem& a, const SortItem& b) {
        if (a.KeyHigh != b.KeyHigh) return a.KeyHigh > b.KeyHigh;
        if (a.KeyLow != b.KeyLow) return a.KeyLow > b.KeyLow;
        if (a.NameHigh != b.NameHigh) return a.NameHigh < b.NameHigh;
        if (a.NameLow != b.NameLow) return a.NameLow < b.NameLow;
        const int names = CompareNames(r.Record(first + a.Offset).Name.View(),
                                       r.Record(first + b.Offset).Name.View());
        return names != 0 ? names < 0 : a.Offset < b.Offset;
    };
    SortByBytes(items.data(), items.size(), before);
    // Whole records move, each with its own child range, so every subtree stays attached;
    // the children of a record that moved are linked to its new place.
    if (!Reorders(items)) return;
    Permute(r, first, items);
    for (std::int32_t at = first; at <= last; ++at) LinkChildren(r, at);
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
