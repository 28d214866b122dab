#pragma once
// The treemap of a result as a PNG picture, drawn on an image as the results window draws
// it: what --treemap=FILE.png writes.

#include <QIODevice>

#include "tally/dir_table.h"
#include "view/text/display_units.h"

namespace view {

// Writes the treemap of r, its sizes in units, as a PNG picture of 1600 x 1000 pixels.
// False when the write failed. Needs a QGuiApplication (fonts).
[[nodiscard]] bool WriteTreemapPng(const tally::DirectoryResult& r, const DisplayUnits& units,
                                   QIODevice& out);

}  // namespace view
