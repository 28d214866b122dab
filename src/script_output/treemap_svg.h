#pragma once
// The treemap of a result as an SVG picture, for a nightly job's mail or a web page: the
// picture the results window draws, written as text (no Qt Gui needed); or as PNG, by a
// writer that the window program installs.

#include <QIODevice>
#include <QString>

#include "tally/dir_table.h"
#include "view/text/display_units.h"

namespace script_output {

inline constexpr int kTreemapWidth = 1600;
inline constexpr int kTreemapHeight = 1000;

// Writes the treemap of r (not empty), its sizes in units, as an SVG picture of
// kTreemapWidth x kTreemapHeight pixels. False when a write failed.
[[nodiscard]] bool WriteTreemapSvg(const tally::DirectoryResult& r, const view::DisplayUnits& units,
                                   QIODevice& out);

// The writer of the same picture as PNG, which needs Qt Gui: the window program has it,
// and a run that asks for PNG is made by the window program.
using TreemapPngWriter = bool (*)(const tally::DirectoryResult& r, const view::DisplayUnits& units,
                                  QIODevice& out);
// Whether the picture named fileName is PNG (by its extension, in any case); else SVG.
bool NamesTreemapPng(const QString& fileName);
// The picture for fileName: PNG (by png) or SVG. False when a write failed, or PNG is asked
// for and png is nullptr.
[[nodiscard]] bool WriteTreemapPicture(const QString& fileName, const tally::DirectoryResult& r,
                                       const view::DisplayUnits& units, TreemapPngWriter png,
                                       QIODevice& out);

}  // namespace script_output
