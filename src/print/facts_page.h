#pragma once
// The page printed after the report when the Printer Options ask for it: the result's
// Largest Files and Owners lists (a comparison's: what changed), in the report's font,
// each list under its title, as many rows as the page holds.

#include <string>

#include "platform/drawing/canvas.h"
#include "view/list_layout.h"

namespace print {

// Draws the page, but for its footer, on the canvas that layout is laid out on (the
// paper's), with title (the report's title line) at its top; the rows stop above the
// footer's line.
void DrawFactsPage(const view::ListLayout& layout, platform::Canvas& canvas,
                   const std::string& title);

}  // namespace print
