#pragma once
// The result or the comparison in the table as a listing for scripts and terminals: one
// line (text, CSV) or one object (JSON) per listed directory, in display order, so the
// listing filter, the comparison's thresholds and the sort order apply as in the window.

#include <QIODevice>
#include <optional>
#include <string_view>

#include "tally/dir_table.h"
#include "tally/file_facts.h"
#include "view/text/display_units.h"

namespace script_output {

enum class ListingFormat { Text, Csv, Json };

// How much of the result a listing holds, and how text writes its sizes.
struct ListingShape {
    // --max-depth: the directories down to this many levels below the start are listed
    // (0: the start alone), their totals whole; -1 lists every level.
    int MaxDepth = -1;
    // --human-readable: text sizes as du -h writes them (HumanSize) instead of in units.
    bool HumanSizes = false;
    // --largest-files, --by-owner, --by-age: the facts about the files written after the
    // directories, as far as the result holds them.
    tally::FactsAsked Facts{};
};

// "text", "csv" or "json"; nullopt for any other name.
std::optional<ListingFormat> FormatNamed(std::string_view name);

// Writes the listed rows of r to out. Each row: the directory's full path (ending in "/"),
// its level, its size and file count with and without its subdirectories, and whether it
// could not be read; for a comparison the changes instead, and whether the directory is
// new, gone or in both results. CSV (RFC 4180 quoting, a header line, lines ending in LF) and JSON
// give sizes in bytes; text gives aligned columns with sizes in units. Path bytes: CSV as they are;
// JSON as UTF-8, with "path_base64" beside a path that is not UTF-8; text with control bytes,
// "\" and bytes that are not UTF-8 as \xNN. shape: the levels listed, the text's sizes, and
// the facts about the files the result holds that are written: the largest files (path and
// size), the owners (user, uid, files and size) and the spans of age (files and size) after
// the directories (JSON: members "largest_files", "owners" and "ages" beside "directories";
// CSV and text: a section each, after an empty line), and with the ages each directory's
// newest file. False when a write to out failed.
[[nodiscard]] bool WriteListing(const tally::DirectoryResult& r, ListingFormat format,
                                const view::DisplayUnits& units, QIODevice& out,
                                const ListingShape& shape = {});

}  // namespace script_output
