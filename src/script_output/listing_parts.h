#pragma once
// Pieces that the listings' formats share: files' times and the text's columns.

#include <cstdint>
#include <string>

namespace script_output {

// A file's time (seconds since 1970) as IsoTimeWithOffset writes it; "" for 0 (no file).
std::string IsoFileTime(std::int64_t seconds);
// Appends text right-aligned in width characters, after two blanks.
void AppendColumn(const std::string& text, std::size_t width, std::string& out);

}  // namespace script_output
