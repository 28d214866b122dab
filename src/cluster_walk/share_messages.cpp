/*
 * Packs the messages of the spread walk into flat strings of bytes and reads them back. Writing
 * appends numbers as they lie in memory and texts behind their length; reading takes the same
 * fields in the same order through a cursor that remembers whether a read ran short. A writer and
 * its reader must therefore change together. Decoders fill their output as they go, so after false
 * it may hold half a message and must not be used.
 */
#include "cluster_walk/share_messages.h"

#include <cstring>
#include <type_traits>

namespace cluster_walk {

namespace {

template <class T>
void Put(std::string& out, const T& value) {
    // Only types whose bytes are their whole value may be copied this way; a std::string would
    // send its pointer.
    static_assert(std::is_trivially_copyable_v<T>);
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}
void PutText(std::string& out, std::string_view text) {
    // "ab" becomes six bytes: the length 2 in four, then the two letters.
    Put(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

// Reads what Put wrote; every read past the end makes the reader bad.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : rest_(bytes) {}
    template <class T>
    T Get() {
        T value{};
        if (rest_.size() < sizeof value) {
            // A short read yields zero and marks the reader bad for good, so decoders can read on
            // and ask Good once at the end.
            good_ = false;
            return value;
        }
        // Copied and not cast, since a number after a text may lie at an unaligned address.
        std::memcpy(&value, rest_.data(), sizeof value);
        rest_.remove_prefix(sizeof value);
        return value;
    }
    std::string_view Text() {
        const auto n = Get<std::uint32_t>();
        // If the length itself ran short, n is 0 and the text is empty, but the reader is already
        // bad. The view returned points into the message's bytes.
        if (rest_.size() < n) {
            good_ = false;
            return {};
        }
        const std::string_view text = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return text;
    }
    bool AtEnd() const { return rest_.empty(); }
    bool Good() const { return good_; }

private:
    std::string_view rest_;
    bool good_ = true;
};

}  // namespace

std::string EncodeBegin(const WalkBegin& begin) {
    std::string out;
    PutText(out, begin.Start);
    Put(out, begin.Counting.Cluster.Bytes);
    Put(out, static_cast<std::uint8_t>(begin.Counting.SpaceOnDisk));
    Put(out, static_cast<std::uint32_t>(begin.Excludes.size()));
    for (const std::string& pattern : begin.Excludes) PutText(out, pattern);
    Put(out, begin.Threads);
    return out;
}

bool DecodeBegin(std::string_view bytes, WalkBegin& begin) {
    Cursor in(bytes);
    begin.Start = in.Text();
    begin.Counting.Cluster = tally::SizeValue::FromBytes(in.Get<std::array<std::uint8_t, 6>>());
    begin.Counting.SpaceOnDisk = in.Get<std::uint8_t>() != 0;
    const auto n = in.Get<std::uint32_t>();
    begin.Excludes.clear();
    // Testing Good stops a damaged count from adding empty patterns up to its full value.
    for (std::uint32_t k = 0; k < n && in.Good(); ++k) begin.Excludes.emplace_back(in.Text());
    begin.Threads = in.Get<std::int32_t>();
    // Bytes left over are refused as well as bytes missing.
    return in.Good() && in.AtEnd();
}

std::string EncodeShares(const std::vector<ShareOrder>& orders) {
    std::string out;
    for (const ShareOrder& order : orders) {
        Put(out, order.Id);
        PutText(out, order.Below);
    }
    return out;
}

bool DecodeShares(std::string_view bytes, std::vector<ShareOrder>& orders) {
    Cursor in(bytes);
    orders.clear();
    // The orders carry no count and run to the end of the bytes. Each pass uses up at least the id
    // and the length or turns the reader bad, so the loop ends; no bytes give an empty list and
    // true.
    while (!in.AtEnd() && in.Good()) {
        ShareOrder order;
        order.Id = in.Get<std::int32_t>();
        order.Below = in.Text();
        orders.push_back(std::move(order));
    }
    return in.Good();
}

std::string EncodeGiven(const GivenWork& given) {
    std::string out;
    Put(out, given.Id);
    Put(out, given.From);
    Put(out, static_cast<std::uint32_t>(given.Paths.size()));
    for (const std::string& path : given.Paths) PutText(out, path);
    // Unbegun comes last and has no count: the reader takes ids until the bytes end.
    for (const std::int32_t id : given.Unbegun) Put(out, id);
    return out;
}

bool DecodeGiven(std::string_view bytes, GivenWork& given) {
    Cursor in(bytes);
    given.Id = in.Get<std::int32_t>();
    given.From = in.Get<std::int32_t>();
    const auto n = in.Get<std::uint32_t>();
    given.Paths.clear();
    given.Unbegun.clear();
    for (std::uint32_t k = 0; k < n && in.Good(); ++k) given.Paths.emplace_back(in.Text());
    while (!in.AtEnd() && in.Good()) given.Unbegun.push_back(in.Get<std::int32_t>());
    // Record 0 is the share's own directory, so what is given starts at 1 or later. Paths need a
    // share they were found in, so an Id of -1 may come only with no paths.
    return in.Good() && given.From >= 1 && (given.Id >= 0 || given.Paths.empty());
}

std::string EncodeLoad(std::int32_t directories) {
    std::string out;
    Put(out, directories);
    return out;
}

bool DecodeLoad(std::string_view bytes, std::int32_t& directories) {
    Cursor in(bytes);
    directories = in.Get<std::int32_t>();
    return in.Good() && in.AtEnd() && directories >= 0;
}

ResultsWriter::ResultsWriter(ShareStatus status) {
    Put(bytes_, status);
}

void ResultsWriter::AddWalked(std::int32_t id, const tally::DirectoryResult& table,
                              const tally::ShareEnd& end) {
    Put(bytes_, id);
    // Must not be negative here: a negative number in this place is how a returned share is told
    // from a walked one.
    Put(bytes_, end.UnreadFrom);
    Put(bytes_, table.LastIndex() + 1);
    for (std::int32_t i = 0; i <= table.LastIndex(); ++i) {
        const tally::TDirRecord& rec = table.Record(i);
        // The share's own directory gets -1 whatever its record holds, so parents in the message
        // are indexes within the share.
        Put(bytes_, i == 0 ? std::int32_t{-1} : rec.Parent);
        Put(bytes_, rec.OwnFiles);
        Put(bytes_, rec.OwnSize.Bytes);
        Put(bytes_, rec.Marks);
        PutText(bytes_, rec.Name.View());
    }
    Put(bytes_, static_cast<std::uint32_t>(end.Links.size()));
    for (const auto& [index, link] : end.Links) {
        Put(bytes_, index);
        Put(bytes_, link);
    }
}

void ResultsWriter::AddReturned(std::int32_t id) {
    Put(bytes_, id);
    // Stands where UnreadFrom would be and ends the entry; no records or links follow.
    Put(bytes_, std::int32_t{-1});
}

bool DecodeResults(std::string_view bytes, ShareStatus& status, std::vector<ReadShare>& shares) {
    Cursor in(bytes);
    status = in.Get<ShareStatus>();
    shares.clear();
    while (!in.AtEnd() && in.Good()) {
        ReadShare share;
        share.Id = in.Get<std::int32_t>();
        share.UnreadFrom = in.Get<std::int32_t>();
        // The sign decides how the entry is read on: nothing more for a returned share, records
        // and links for a walked one.
        share.Returned = share.UnreadFrom < 0;
        if (!share.Returned) {
            const auto n = in.Get<std::int32_t>();
            for (std::int32_t i = 0; i < n && in.Good(); ++i) {
                SharePart part{};
                part.Parent = in.Get<std::int32_t>();
                part.OwnFiles = in.Get<std::int32_t>();
                part.OwnSize = tally::SizeValue::FromBytes(in.Get<std::array<std::uint8_t, 6>>());
                part.Marks = in.Get<std::uint8_t>();
                part.Name = in.Text();
                // A receiver can then add the records in one pass. Record 3 may name parent 2 but
                // not 3, and record 0 can name no record at all.
                if (part.Parent >= i) return false;  // parents come first
                share.Records.push_back(part);
            }
            const auto links = in.Get<std::uint32_t>();
            for (std::uint32_t k = 0; k < links && in.Good(); ++k) {
                const auto index = in.Get<std::int32_t>();
                share.Links.emplace_back(index, in.Get<tally::LinkedFile>());
            }
        }
        shares.push_back(std::move(share));
    }
    return in.Good();
}

}  // namespace cluster_walk
