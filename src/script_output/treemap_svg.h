#pragma once
// The treemap of a result as an SVG picture, for a nightly job's mail or a web page: the
// picture the results window draws, written as text (no Qt Gui needed).

#include <QIODevice>

#include "tally/dir_table.h"
#include "view/text/display_units.h"

namespace script_output {

inline constexpr int kTreemapWidth = 1600;
inline constexpr int kTreemapHeight = 1000;

// Writes the treemap of r (not empty), its sizes in units, as an SVG picture of
// kTreemapWidth x kTreemapHeight pixels. False when a write failed.
[[nodiscard]] bool WriteTreemapSvg(const tally::DirectoryResult& r, const view::DisplayUnits& units,
                                   QIODevice& out);

}  // namespace script_output
