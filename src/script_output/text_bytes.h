#pragma once
// Names and paths, which are bytes on this system, written into text formats: JSON
// strings and CSV fields (terminal text: platform/shown_bytes.h).

#include <QIODevice>
#include <string>
#include <string_view>

namespace script_output {

// Whether bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);
// The number of characters of UTF-8 text (for aligning columns).
std::size_t Utf8Length(std::string_view text);

// Appends bytes as a JSON string: '"', '\' and control bytes escaped; bytes that are not
// UTF-8 become U+FFFD, unless keepBytes, which writes them as they are (as ncdu writes
// names into its exports, and reads them back).
void AppendJsonString(std::string_view bytes, std::string& out, bool keepBytes = false);
// Appends a CSV field (RFC 4180): in double quotes, doubled inside, when it holds a comma,
// a double quote, CR or LF; the bytes as they are, but for a NUL, which becomes U+FFFD. A
// field that begins with a character a spreadsheet takes for the start of a formula ("=",
// "+", "-", "@", a tab or CR) or with "'" gets a "'" before it, which a spreadsheet shows a
// text cell by and a reader drops.
void AppendCsvField(std::string_view bytes, std::string& out);
// Appends bytes in base64 (RFC 4648, with padding).
void AppendBase64(std::string_view bytes, std::string& out);

// Writes text to out and empties it once it has grown large, or always. False when the
// write failed.
bool FlushText(std::string& text, QIODevice& out, bool always);

}  // namespace script_output
