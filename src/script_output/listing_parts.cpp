/*
 * Writes file times and pads columns by characters, not bytes, so that text beyond ASCII lines up.
 */
#include "script_output/listing_parts.h"

#include <QDateTime>

#include "script_output/iso_time.h"
#include "script_output/text_bytes.h"

namespace script_output {

std::string IsoFileTime(std::int64_t seconds) {
    return seconds == 0 ? std::string() : IsoTimeWithOffset(QDateTime::fromSecsSinceEpoch(seconds));
}

void AppendColumn(const std::string& text, std::size_t width, std::string& out) {
    out += "  ";
    const std::size_t shown = Utf8Length(text);
    // Wider text is kept whole and pushes the rest of its line right.
    if (shown < width) out.append(width - shown, ' ');
    out += text;
}

}  // namespace script_output
