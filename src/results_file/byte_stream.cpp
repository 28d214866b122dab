/*
 * Moves the bytes between fields and the device in large pieces. The writer's fields gather in
 * buffer_ until Drain empties it, so Finish has to be called for the last ones to go out; the
 * reader refills its buffer only once all of it has been used.
 */
#include "results_file/byte_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace results_file {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

void ByteWriter::Size(tally::SizeValue v) {
    Bytes({reinterpret_cast<const char*>(v.Bytes.data()), v.Bytes.size()});
}

void ByteWriter::Double(double v) {
    Le(std::bit_cast<std::uint64_t>(v));
}

void ByteWriter::Drain() {
    const char* at = buffer_.data();
    qint64 left = static_cast<qint64>(buffer_.size());
    // A device may take fewer bytes than offered, so the rest is offered again; 0 or an error ends
    // the loop for good.
    while (left > 0 && !failed_) {
        const qint64 n = device_.write(at, left);
        if (n <= 0) failed_ = true;
        at += n;
        left -= n;
    }
    buffer_.clear();
}

bool ByteWriter::Finish() {
    Drain();
    return !failed_;
}

bool ByteReader::Refill() {
    if (ended_) return false;
    buffer_.resize(kChunk);
    const qint64 n = device_.read(buffer_.data(), kChunk);
    if (n <= 0) {
        ended_ = true;
        buffer_.clear();
    } else {
        buffer_.resize(static_cast<std::size_t>(n));
    }
    at_ = 0;
    return !ended_;
}

bool ByteReader::BytesAcross(void* to, std::size_t n) {
    auto* out = static_cast<char*>(to);
    delivered_ = 0;
    while (delivered_ < n) {
        // A field of 4 bytes with 1 left in the buffer takes that 1, refills, then takes 3.
        if (at_ == buffer_.size() && !Refill()) return false;
        const std::size_t take = std::min(n - delivered_, buffer_.size() - at_);
        std::memcpy(out + delivered_, buffer_.data() + at_, take);
        at_ += take;
        delivered_ += take;
    }
    return true;
}

bool ByteReader::Bytes(std::string& to, std::size_t n) {
    to.resize(n);
    const bool complete = Bytes(to.data(), n);
    to.resize(delivered_);
    return complete;
}

bool ByteReader::Double(double& v) {
    std::uint64_t bits = 0;
    if (!Le(bits)) return false;
    v = std::bit_cast<double>(bits);
    return true;
}

}  // namespace results_file
