#pragma once
// Names and paths, which are bytes on this system, as UTF-8 and as text that is safe to
// show on a terminal or in a message of one line.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The length of the well-formed UTF-8 sequence at the start of s (not empty); 0 when there
// is none (a stray or overlong byte, a surrogate, a code point past U+10FFFF, a cut sequence).
std::size_t Utf8SequenceLength(std::string_view s);

// Appends bytes for a terminal: control bytes, DEL, '\' and bytes that are not UTF-8 as
// \xNN (two small hex digits); the C1 controls (U+0080 to U+009F, which a terminal obeys
// as it does ESC sequences), the characters that change the order or the breaking of a
// line (the bidirectional marks, embeddings, overrides and isolates, U+2028 and U+2029) and
// those that are not seen (U+00AD, U+200B, U+2060 to U+2064, U+FEFF) as \uNNNN (four small
// hex digits); every other byte as it is.
void AppendEscapedText(std::string_view bytes, std::string& out);
// The same, as a new text.
std::string EscapedText(std::string_view bytes);
// A name (or a path ending in one) as the windows show it alone: escaped as EscapedText
// escapes it, and the blanks at its start and at its end as \x20, which would not be seen.
std::string EscapedName(std::string_view bytes);
// A message of one line for a terminal: escaped as AppendEscapedText escapes, but for "\",
// which stays (the names in a message are escaped already).
std::string EscapedMessage(std::string_view text);

}  // namespace platform
