#pragma once
// Buffered little-endian fields over a QIODevice, shared by the results file and the
// temporary files of the comparison.

#include <QIODevice>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "tally/size_value.h"

namespace results_file {

// Collects fields and writes them in large pieces. A failed write is remembered; every
// later call is then a no-op and Finish() returns false.
class ByteWriter {
public:
    explicit ByteWriter(QIODevice& device) : device_(device) {}

    void Bytes(std::string_view bytes) {
        if (failed_) return;
        buffer_.append(bytes);
        if (buffer_.size() >= kDrainAt) Drain();
    }
    void Byte(char c) { Bytes({&c, 1}); }
    void Int16(std::int16_t v) { Le(static_cast<std::uint16_t>(v)); }
    void UInt16(std::uint16_t v) { Le(v); }
    void Int32(std::int32_t v) { Le(static_cast<std::uint32_t>(v)); }
    void UInt32(std::uint32_t v) { Le(v); }
    void Size(tally::SizeValue v);
    void Double(double v);
    // Writes what is buffered; true when every write so far was complete.
    bool Finish();

private:
    template <class U>
    void Le(U v) {
        char b[sizeof(U)];
        for (std::size_t i = 0; i < sizeof(U); ++i) b[i] = static_cast<char>(v >> (8 * i));
        Bytes({b, sizeof(U)});
    }
    void Drain();

    static constexpr std::size_t kDrainAt = 64 * 1024;  // bytes gathered before a write

    QIODevice& device_;
    std::string buffer_;
    bool failed_ = false;
};

// Reads fields through a buffer. Each call returns false when the device ended (or failed)
// before the field was complete; Delivered() then tells how many of its bytes came.
class ByteReader {
public:
    explicit ByteReader(QIODevice& device) : device_(device) {}

    bool Bytes(void* to, std::size_t n) {
        // Most fields lie whole in the buffer: copied here, inline.
        if (buffer_.size() - at_ < n) return BytesAcross(to, n);
        std::memcpy(to, buffer_.data() + at_, n);
        at_ += n;
        delivered_ = n;
        return true;
    }
    bool Bytes(std::string& to, std::size_t n);
    bool Byte(char& c) { return Bytes(&c, 1); }
    bool Int16(std::int16_t& v) { return Le(v); }
    bool UInt16(std::uint16_t& v) { return Le(v); }
    bool Int32(std::int32_t& v) { return Le(v); }
    bool UInt32(std::uint32_t& v) { return Le(v); }
    bool Size(tally::SizeValue& v) { return Bytes(v.Bytes.data(), v.Bytes.size()); }
    bool Double(double& v);
    std::size_t Delivered() const { return delivered_; }

private:
    template <class T>
    bool Le(T& v) {
        unsigned char b[sizeof(T)];
        if (!Bytes(b, sizeof(T))) return false;
        std::make_unsigned_t<T> u = 0;
        for (std::size_t i = sizeof(T); i-- > 0;) u = static_cast<decltype(u)>((u << 8) | b[i]);
        v = static_cast<T>(u);
        return true;
    }
    bool Refill();
    // Bytes for a field that runs past what is buffered.
    bool BytesAcross(void* to, std::size_t n);

    QIODevice& device_;
    std::string buffer_;
    std::size_t at_ = 0;
    std::size_t delivered_ = 0;
    bool ended_ = false;
};

}  // namespace results_file
