#include "results_file/export_input.h"

#include <zlib.h>

#include <vector>

namespace results_file {

namespace {
constexpr std::size_t kCompressedChunk = 256 * 1024;
// inflateInit2's window bits: the largest window, 16 more to take a gzip wrapper.
constexpr int kGzipWindowBits = 16 + MAX_WBITS;
}  // namespace

// A zlib stream over the device; a member that ends is followed by the next one, if any.
class ExportInput::Inflater {
public:
    explicit Inflater(QIODevice& device) : device_(device), in_(kCompressedChunk) {
        ready_ = inflateInit2(&z_, kGzipWindowBits) == Z_OK;
    }
    ~Inflater() {
        if (ready_) inflateEnd(&z_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Up to n inflated bytes; 0 at the end. damaged: set when the data ends early.
    std::size_t Read(char* to, std::size_t n, bool& damaged) {
        if (!ready_) damaged = true;  // zlib found no memory for its window
        if (!ready_ || done_) return 0;
        z_.next_out = reinterpret_cast<Bytef*>(to);
        z_.avail_out = static_cast<uInt>(n);
        while (z_.avail_out == n) {
            if (z_.avail_in == 0 && !Refill()) {
                // The file ended inside a member, or between members (the end of the data).
                damaged = inMember_ || readFailed_;
                done_ = true;
                break;
            }
            if (!inMember_ && (padding_ || (memberEnded_ && *z_.next_in == 0))) {
                if (!SkipPadding()) {
                    damaged = true;
                    done_ = true;
                    break;
                }
                continue;
            }
            inMember_ = true;
            const int status = inflate(&z_, Z_NO_FLUSH);
            if (status == Z_STREAM_END) {
                inMember_ = false;
                memberEnded_ = true;
                inflateReset(&z_);
            } else if (status != Z_OK && status != Z_BUF_ERROR) {
                damaged = true;
                done_ = true;
                break;
            }
        }
        return n - z_.avail_out;
    }

private:
    // Zero bytes after a whole member, as gzip accepts them (tape blocks, a device padded
    // to its block size): read past. False when anything but zeros comes after them.
    bool SkipPadding() {
        padding_ = true;
        while (z_.avail_in > 0 && *z_.next_in == 0) {
            ++z_.next_in;
            --z_.avail_in;
        }
        return z_.avail_in == 0;
    }
    bool Refill() {
        const qint64 got = device_.read(reinterpret_cast<char*>(in_.data()), kCompressedChunk);
        readFailed_ = got < 0;
        if (got <= 0) return false;
        z_.next_in = in_.data();
        z_.avail_in = static_cast<uInt>(got);
        return true;
    }

    QIODevice& device_;
    std::vector<Bytef> in_;
    z_stream z_{};
    bool ready_ = false;
    bool done_ = false;
    bool inMember_ = false;     // a member has begun and not yet ended
    bool memberEnded_ = false;  // a whole member was read
    bool padding_ = false;      // zeros after the members began
    bool readFailed_ = false;
};

ExportInput::ExportInput(QIODevice& device) : device_(device) {
    if (device.peek(2) == QByteArrayLiteral("\x1f\x8b"))
        inflater_ = std::make_unique<Inflater>(device);
}

ExportInput::~ExportInput() = default;

std::size_t ExportInput::Read(char* to, std::size_t n) {
    if (n == 0 || damaged_) return 0;
    return inflater_ ? inflater_->Read(to, n, damaged_) : ReadPlain(to, n);
}

std::size_t ExportInput::ReadPlain(char* to, std::size_t n) {
    const qint64 got = device_.read(to, static_cast<qint64>(n));
    if (got < 0) damaged_ = true;
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

}  // namespace results_file
