/*
 * Turns the facts about files into byte strings and back. Writers build on Put and parsers on
 * Take, so both sides use little-endian numbers of fixed width, and each parser must mirror its
 * writer field by field. Parsers consume the front of their view and succeed only when nothing is
 * left over; on false, the output may already hold part of the entry.
 */
#include "results_file/facts_entries.h"

#include <algorithm>

namespace results_file {

namespace {

// Writes the low bytes of v, lowest first: 0x0102 in 4 bytes becomes 02 01 00 00. bytes must not
// exceed 8, the width of v.
void Put(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i));
}

// Takes n bytes from the front of value as a little-endian number; false when it is shorter.
bool Take(std::string_view& value, int n, std::uint64_t& v) {
    const auto size = static_cast<std::size_t>(n);
    if (value.size() < size) return false;
    v = 0;
    for (std::size_t i = size; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(value[i]);
    value.remove_prefix(size);
    return true;
}

// A count or size of 8 bytes, which must not be negative.
bool TakeAmount(std::string_view& value, std::int64_t& amount) {
    std::uint64_t v = 0;
    if (!Take(value, 8, v) || v > static_cast<std::uint64_t>(INT64_MAX)) return false;
    amount = static_cast<std::int64_t>(v);
    return true;
}

void PutCount(std::string& out, const tally::FileCount& count) {
    Put(out, static_cast<std::uint64_t>(count.Files), 8);
    Put(out, static_cast<std::uint64_t>(count.Bytes), 8);
}

bool TakeCount(std::string_view& value, tally::FileCount& count) {
    return TakeAmount(value, count.Files) && TakeAmount(value, count.Bytes);
}

}  // namespace

std::string LargestValue(const tally::FileFacts& facts, std::size_t most) {
    std::string files;
    std::size_t kept = 0;
    for (const tally::LargeFile& f : facts.Largest) {
        // Stops at the first file that does not fit, so what is kept is an unbroken start of the
        // list. A path of 20 bytes takes 32 here; the 8 bytes written ahead of the files are not
        // in this sum.
        if (files.size() + 8 + 4 + f.Path.size() > most) break;
        Put(files, static_cast<std::uint64_t>(f.Bytes), 8);
        Put(files, f.Path.size(), 4);
        files += f.Path;
        ++kept;
    }
    std::string value;
    Put(value, static_cast<std::uint64_t>(facts.Asked.LargestFiles), 4);
    Put(value, kept, 4);
    return value + files;
}

std::string OwnersValue(const tally::FileFacts& facts) {
    std::string value;
    Put(value, facts.Owners.size(), 4);
    for (const tally::OwnerTotal& o : facts.Owners) {
        Put(value, o.Uid, 4);
        PutCount(value, o.Count);
        // The length is stored in one byte, so a longer name is cut.
        const std::string_view name = std::string_view(o.Name).substr(0, 255);
        Put(value, name.size(), 1);
        value += name;
    }
    return value;
}

std::string AgesValue(const tally::FileFacts& facts) {
    std::string value;
    Put(value, static_cast<std::uint64_t>(facts.AgesFrom), 8);
    // No count is written, so the reader must have the same number of spans in its Ages.
    for (const tally::FileCount& span : facts.Ages) PutCount(value, span);
    return value;
}

std::string NewestValue(const std::vector<std::uint32_t>& newest) {
    std::string value;
    value.reserve(4 * newest.size());
    for (const std::uint32_t t : newest) Put(value, t, 4);
    return value;
}

bool ParseLargest(std::string_view value, tally::FileFacts& facts) {
    std::uint64_t asked = 0;
    std::uint64_t count = 0;
    // The count may be below the number asked, as LargestValue can stop early, but not above it.
    if (!Take(value, 4, asked) || !Take(value, 4, count) || asked == 0 || count > asked ||
        asked > INT32_MAX)
        return false;
    for (; count > 0; --count) {
        tally::LargeFile f;
        std::uint64_t length = 0;
        if (!TakeAmount(value, f.Bytes) || !Take(value, 4, length) || length == 0 ||
            value.size() < length)
            return false;
        f.Path = value.substr(0, length);
        value.remove_prefix(length);
        // The files must come in LargerFile order. An entry already in facts.Largest would join
        // this comparison, so the list should start empty.
        if (!facts.Largest.empty() && !tally::LargerFile(facts.Largest.back(), f)) return false;
        facts.Largest.push_back(std::move(f));
    }
    facts.Asked.LargestFiles = static_cast<int>(asked);
    return value.empty();
}

bool ParseOwners(std::string_view value, tally::FileFacts& facts) {
    std::uint64_t count = 0;
    if (!Take(value, 4, count)) return false;
    // No memory is reserved from count: one that is too large runs into the end of value and
    // fails.
    for (; count > 0; --count) {
        tally::OwnerTotal o;
        std::uint64_t uid = 0;
        std::uint64_t length = 0;
        if (!Take(value, 4, uid) || !TakeCount(value, o.Count) || !Take(value, 1, length) ||
            value.size() < length)
            return false;
        o.Uid = static_cast<std::uint32_t>(uid);
        o.Name = value.substr(0, length);
        value.remove_prefix(length);
        facts.Owners.push_back(std::move(o));
    }
    facts.Asked.Owners = true;
    return value.empty();
}

bool ParseAges(std::string_view value, tally::FileFacts& facts) {
    std::uint64_t from = 0;
    if (!Take(value, 8, from)) return false;
    // Read with Take, not TakeAmount, so that a negative start survives the round trip.
    facts.AgesFrom = static_cast<std::int64_t>(from);
    for (tally::FileCount& span : facts.Ages)
        if (!TakeCount(value, span)) return false;
    facts.Asked.Ages = true;
    return value.empty();
}

bool ParseNewest(std::string_view value, std::vector<std::uint32_t>& newest) {
    // With a whole number of entries assured, a failing Take below can only mean the end of value.
    if (value.size() % 4 != 0) return false;
    newest.reserve(value.size() / 4);
    std::uint64_t t = 0;
    while (Take(value, 4, t)) newest.push_back(static_cast<std::uint32_t>(t));
    return true;
}

}  // namespace results_file
