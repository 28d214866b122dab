/*
 * Turns the making of a result and its file facts into the keyed entries that end a results file,
 * and reads them back. TrailerBytes writes a magic, then entries of a four-letter key, a four-byte
 * length and a value, and closes with an empty end entry. ReadTrailer walks the same layout and
 * hands values to the parsers through TakeEntry or TakeFactsEntry. One refused value makes the
 * whole trailer Damaged.
 */
#include "results_file/results_trailer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "results_file/facts_entries.h"

namespace results_file {

namespace {

constexpr std::string_view kTrailerMagic = "QMFTRAIL";
constexpr std::string_view kCountingKey = "CNTG";
constexpr std::string_view kExcludesKey = "EXCL";
constexpr std::string_view kNamesKey = "NAME";
constexpr std::string_view kEndKey = "DONE";
constexpr char kByCluster = 'C';
constexpr char kOnDisk = 'D';
constexpr char kExact = 'X';
constexpr std::size_t kCountingLength = 1 + 6;
constexpr std::size_t kLongestPattern = 0xFFFF;
// An entry of a key not known here is skipped; one longer than this is no entry.
constexpr std::uint32_t kLongestEntry = 16 * 1024 * 1024;

// Lowest byte first, whatever the machine's own order: 300 in two bytes becomes 0x2C, 0x01. Higher
// bytes that do not fit are dropped, so callers bound the value first.
void PutLe(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i));
}

void PutEntry(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    PutLe(out, value.size(), 4);
    out += value;
}

// With space on disk the cluster is written as zero, because ParseCounting refuses that tag beside
// any other cluster.
std::string CountingValue(const tally::Counting& counting) {
    std::string value(1, counting.SpaceOnDisk ? kOnDisk : kByCluster);
    const tally::SizeValue cluster = counting.SpaceOnDisk ? tally::SizeValue() : counting.Cluster;
    value.append(reinterpret_cast<const char*>(cluster.Bytes.data()), cluster.Bytes.size());
    return value;
}

std::string ExcludesValue(const std::vector<std::string>& patterns) {
    std::string value;
    PutLe(value, patterns.size(), 4);
    for (const std::string& p : patterns) {
        const std::string_view kept = std::string_view(p).substr(0, kLongestPattern);
        PutLe(value, kept.size(), 2);
        value += kept;
    }
    return value;
}

// Goes from the last byte to the first: 0x2C, 0x01 gives 1, then 1 * 256 + 44 = 300. The cast to
// unsigned char keeps a byte above 127 from setting the higher bits.
std::uint64_t GetLe(std::string_view bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        v = (v << 8) | static_cast<unsigned char>(bytes[i]);
    return v;
}

// The exact length is checked first, since the copy below fills the cluster's bytes without a
// bound of its own. counting may be set even when the result is false, so TakeEntry parses into a
// local.
bool ParseCounting(std::string_view value, tally::Counting& counting) {
    if (value.size() != kCountingLength) return false;
    tally::SizeValue cluster;
    std::copy(value.begin() + 1, value.end(), reinterpret_cast<char*>(cluster.Bytes.data()));
    if (cluster.Widen() < 0 || !std::isfinite(static_cast<double>(cluster.Widen())) ||
        cluster.Widen() > tally::kLargestCluster.Widen())
        return false;
    if (value[0] == kOnDisk) {
        counting = {{}, true};
        return cluster.IsZero();
    }
    counting = {cluster, false};
    return value[0] == kByCluster;
}

// Each length is checked against what is left before it is cut off, so a count too large fails
// once the bytes run out. Patterns "*.o" and "tmp" take 4 + (2 + 3) + (2 + 3) = 14 bytes; a
// fifteenth makes the value invalid.
bool ParseExcludes(std::string_view value, std::vector<std::string>& patterns) {
    if (value.size() < 4) return false;
    std::uint64_t count = GetLe(value.substr(0, 4));
    value.remove_prefix(4);
    for (; count > 0; --count) {
        if (value.size() < 2) return false;
        const std::size_t length = GetLe(value.substr(0, 2));
        value.remove_prefix(2);
        if (length == 0 || value.size() < length) return false;
        patterns.emplace_back(value.substr(0, length));
        value.remove_prefix(length);
    }
    return value.empty();
}

// Tells an unknown key, which is skipped, from stray bytes, which are damage.
bool IsKey(std::string_view key) {
    return std::all_of(key.begin(), key.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The facts' keys, in the order of the bits that say which were read.
constexpr std::array<std::string_view, 4> kFactsKeys = {kLargestKey, kOwnersKey, kAgesKey,
                                                        kNewestKey};

// One entry of the facts (key one of kFactsKeys); false when its value is not of its
// layout or the key came before.
bool TakeFactsEntry(std::size_t key, std::string_view value, TrailerFacts& facts, unsigned& seen) {
    // The bit number is the key's place in kFactsKeys, so the third key uses 1 << 2 = 4. The cases
    // below follow that order too and must change with it.
    if (seen & (1u << key)) return false;
    seen |= 1u << key;
    switch (key) {
        case 0:
            return ParseLargest(value, facts.Facts);
        case 1:
            return ParseOwners(value, facts.Facts);
        case 2:
            return ParseAges(value, facts.Facts);
        default:
            return ParseNewest(value, facts.Newest);
    }
}

// One entry of a known key into making; false when its value is not of its layout or the
// key came before.
bool TakeEntry(std::string_view key, std::string_view value, tally::ResultMaking& making) {
    if (key == kCountingKey) {
        tally::Counting counting;
        if (making.Counted || !ParseCounting(value, counting)) return false;
        making.Counted = counting;
        return true;
    }
    if (key == kExcludesKey) {
        std::vector<std::string> patterns;
        if (making.Excludes || !ParseExcludes(value, patterns)) return false;
        making.Excludes = std::move(patterns);
        return true;
    }
    // kNamesKey
    if (making.ExactNames || value != std::string_view(&kExact, 1)) return false;
    making.ExactNames = true;
    return true;
}

}  // namespace

std::string TrailerBytes(const tally::ResultMaking& making, const TrailerFacts& facts) {
    std::string out(kTrailerMagic);
    if (making.Counted) PutEntry(out, kCountingKey, CountingValue(*making.Counted));
    // An empty list still gets an entry, with count 0, so that "no excludes" reads back
    // differently from "not known".
    if (making.Excludes) PutEntry(out, kExcludesKey, ExcludesValue(*making.Excludes));
    if (making.ExactNames) PutEntry(out, kNamesKey, std::string_view(&kExact, 1));
    const tally::FactsAsked& asked = facts.Facts.Asked;
    if (asked.LargestFiles > 0)
        PutEntry(out, kLargestKey, LargestValue(facts.Facts, kLongestEntry - 8));
    if (asked.Owners) PutEntry(out, kOwnersKey, OwnersValue(facts.Facts));
    if (asked.Ages) PutEntry(out, kAgesKey, AgesValue(facts.Facts));
    // Above 16 MiB / 4 = 4,194,304 records the entry is left out whole rather than cut, since
    // ReadMaking accepts one value for each record or none.
    if (!facts.Newest.empty() && facts.Newest.size() <= kLongestEntry / 4)
        PutEntry(out, kNewestKey, NewestValue(facts.Newest));
    PutEntry(out, kEndKey, {});
    return out;
}

TrailerRead ReadTrailer(ByteReader& in, tally::ResultMaking& making, TrailerFacts& facts) {
    // After Damaged these may hold the entries taken so far; ReadMaking uses them only on the
    // other outcomes.
    making = {};
    facts = {};
    unsigned factsSeen = 0;
    std::string magic;
    // No byte at all means a file without a trailer; one to seven bytes mean a trailer cut short.
    if (!in.Bytes(magic, kTrailerMagic.size()))
        return in.Delivered() == 0 ? TrailerRead::Absent : TrailerRead::Damaged;
    if (magic != kTrailerMagic) return TrailerRead::Damaged;
    std::string key;
    std::string value;
    for (;;) {
        std::uint32_t length = 0;
        if (!in.Bytes(key, 4) || !IsKey(key) || !in.UInt32(length) || length > kLongestEntry)
            return TrailerRead::Damaged;
        // The value is read for unknown keys too: that is what skips them and leaves the reader at
        // the next key. It is held whole in memory, hence the limit on length before it.
        if (!in.Bytes(value, length)) return TrailerRead::Damaged;
        if (key == kEndKey) break;
        const bool known = key == kCountingKey || key == kExcludesKey || key == kNamesKey;
        if (known && !TakeEntry(key, value, making)) return TrailerRead::Damaged;
        const auto factsKey = std::find(kFactsKeys.begin(), kFactsKeys.end(), key);
        if (factsKey != kFactsKeys.end() &&
            !TakeFactsEntry(static_cast<std::size_t>(factsKey - kFactsKeys.begin()), value, facts,
                            factsSeen))
            return TrailerRead::Damaged;
    }
    // The end entry must be empty and the last thing in the file.
    char after = 0;
    return value.empty() && !in.Byte(after) ? TrailerRead::Read : TrailerRead::Damaged;
}

}  // namespace results_file
