#include "platform/shown_bytes.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendHex(std::uint32_t value, int digits, const char* prefix, std::string& out) {
    out += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

// The code point of a well-formed sequence of n bytes.
std::uint32_t CodePoint(std::string_view s, std::size_t n) {
    if (n == 1) return static_cast<unsigned char>(s[0]);
    std::uint32_t cp = static_cast<unsigned char>(s[0]) & (0x3F >> (n - 1));
    for (std::size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

// The C1 controls, the characters that reorder a line or break it where it does not end,
// and those that are not seen (the soft hyphen, the zero-width space, the word joiner and
// the invisible operators, the zero-width no-break space).
bool ActsOnLine(std::uint32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || cp == 0x00AD || cp == 0x061C || cp == 0x200B ||
           cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x2064) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) return 1;
    std::size_t n = 0;
    std::uint32_t low = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, low = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, low = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, low = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
    }
    const std::uint32_t cp = CodePoint(s, n);
    if (cp < low || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

namespace {

// keepBackslash: a message's "\" stays, for the names in it are escaped already.
void AppendEscaped(std::string_view bytes, bool keepBackslash, std::string& out) {
    while (!bytes.empty()) {
        const auto b = static_cast<unsigned char>(bytes[0]);
        std::size_t n = 1;
        if (b < 0x20 || b == 0x7F || (b == '\\' && !keepBackslash)) {
            AppendHex(b, 2, "\\x", out);
        } else if (b < 0x80) {
            out += static_cast<char>(b);
        } else if ((n = Utf8SequenceLength(bytes)) == 0) {
            n = 1;
            AppendHex(b, 2, "\\x", out);
        } else if (const std::uint32_t cp = CodePoint(bytes, n); ActsOnLine(cp)) {
            AppendHex(cp, 4, "\\u", out);
        } else {
            out.append(bytes.substr(0, n));
        }
        bytes.remove_prefix(n);
    }
}

}  // namespace

void AppendEscapedText(std::string_view bytes, std::string& out) {
    AppendEscaped(bytes, false, out);
}

std::string EscapedText(std::string_view bytes) {
    std::string out;
    AppendEscaped(bytes, false, out);
    return out;
}

std::string EscapedName(std::string_view bytes) {
    const std::size_t first = std::min(bytes.find_first_not_of(' '), bytes.size());
    const std::size_t end = bytes.find_last_not_of(' ') + 1;  // 0 when all are blanks
    std::string out;
    for (std::size_t i = 0; i < first; ++i) out += "\\x20";
    if (end > first) AppendEscaped(bytes.substr(first, end - first), false, out);
    for (std::size_t i = std::max(end, first); i < bytes.size(); ++i) out += "\\x20";
    return out;
}

std::string EscapedMessage(std::string_view text) {
    std::string out;
    AppendEscaped(text, true, out);
    return out;
}

}  // namespace platform
