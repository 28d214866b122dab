/*
 * Encodes raw bytes for JSON, CSV and base64 by appending to the caller's string, and moves that
 * string to a device in chunks. Sequence checks are left to platform::Utf8SequenceLength, where 0
 * means malformed.
 */
#include "script_output/text_bytes.h"

#include <cstdint>

#include "platform/shown_bytes.h"

namespace script_output {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendHexByte(unsigned char b, const char* prefix, std::string& out) {
    out += prefix;
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t n = platform::Utf8SequenceLength(bytes);
        if (n == 0) return false;
        bytes.remove_prefix(n);
    }
    return true;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    // Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte "é" adds one.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

void AppendJsonString(std::string_view bytes, std::string& out, bool keepBytes) {
    out += '"';
    while (!bytes.empty()) {
        const auto b = static_cast<unsigned char>(bytes[0]);
        std::size_t n = 1;
        if (b == '"' || b == '\\') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (b < 0x20 || b == 0x7F) {
            AppendHexByte(b, "\\u00", out);
        } else if (b < 0x80 || keepBytes) {
            out += static_cast<char>(b);
        } else if ((n = platform::Utf8SequenceLength(bytes)) > 0) {
            out.append(bytes.substr(0, n));
        } else {
            // The failed test above left n at 0; without this reset the loop would never advance.
            n = 1;
            out += "\xEF\xBF\xBD";  // U+FFFD
        }
        bytes.remove_prefix(n);
    }
    out += '"';
}

void AppendCsvField(std::string_view bytes, std::string& out) {
    const bool formula =
        !bytes.empty() && std::string_view("=+-@\t\r'").find(bytes[0]) != std::string_view::npos;
    // A formula field is quoted even without a comma: =A1 becomes "'=A1".
    const bool quoted = formula || bytes.find_first_of(",\"\r\n") != std::string_view::npos;
    if (quoted) out += '"';
    if (formula) out += '\'';
    for (const char c : bytes) {
        if (c == '"') out += '"';
        if (c == '\0') {
            out += "\xEF\xBF\xBD";  // U+FFFD
        } else {
            out += c;
        }
    }
    if (quoted) out += '"';
}

void AppendBase64(std::string_view bytes, std::string& out) {
    constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes make 24 bits, cut into four digits of six. Missing bytes count as zero bits
        // and their digits become "=": "M" alone gives "TQ==".
        std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        const std::size_t left = bytes.size() - i;
        if (left > 1) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += left > 1 ? kDigits[(v >> 6) & 63] : '=';
        out += left > 2 ? kDigits[v & 63] : '=';
    }
}

bool FlushText(std::string& text, QIODevice& out, bool always) {
    constexpr std::size_t kChunk = 1 << 16;
    if (!always && text.size() < kChunk) return true;
    // A write that the disk took in part reports no error: the next one, of the rest,
    // fails with the system's reason (ENOSPC), which the device then holds.
    std::string_view left(text);
    while (!left.empty()) {
        const qint64 n = out.write(left.data(), static_cast<qint64>(left.size()));
        // Stops on an error and also on a write that takes nothing, which would otherwise loop for
        // ever.
        if (n <= 0) break;
        left.remove_prefix(static_cast<std::size_t>(n));
    }
    const bool written = left.empty();
    // Emptied after a failure too, so the unwritten rest is lost and the caller has to stop.
    text.clear();
    return written;
}

}  // namespace script_output
