#pragma once
// Writing a walk as a disk usage export in ncdu's JSON format (major version 1), which
// ncdu -f and gdu -f browse and which the program reads back to the records its own walk
// makes of the same tree.

#include <QIODevice>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "script_output/unreadable_note.h"
#include "tally/exclude_rules.h"
#include "tally/tree_walk.h"

namespace script_output {

struct ExportWalk {
    bool Written = false;              // every byte reached the device
    UnreadableDirectories Unreadable;  // there, but could not be read
};

// How far the walk of an export has come: the directories entered, and the files written
// with their bytes (st_size).
struct ExportCounts {
    std::int64_t Directories = 0;
    std::int64_t Files = 0;
    std::int64_t Bytes = 0;
};
// Told as the walk enters each directory (its full path, bytes, ending in "/"); empty:
// nobody watches.
using ExportWatch = std::function<void(const ExportCounts& counts, std::string_view directory)>;

// Walks startDir depth-first by the walk's rules (no link followed, nothing mounted below
// it entered: such a directory is written "excluded":"othfs") and writes every entry in the
// order its directory gives them: "asize" (st_size), "dsize" (st_blocks × 512), "ino",
// "nlink" and "hlnkc" for a file with more than one link, "notreg" for anything but a
// regular file or directory, "read_error" for a directory that could not be read. Files
// that excludes leaves out are not written, directories it leaves out are written
// "excluded":"pattern" without entries. Names are written as their bytes are. The metadata
// gives the program's version as "progver" and the patterns of excludes as
// results_file::kExportExcludesKey. watch is told of every directory the walk enters
// itself, and of each directory near the start written by another thread, as the export
// comes to it. extended: every entry also with its "uid", "gid", "mode" and "mtime"
// (seconds), as ncdu -e writes them, from which a reader of the export totals the owners and
// the ages of the data. Besides the caller's, threads threads write subdirectories near the
// start, each with all below it; the bytes are those of a walk on one thread.
ExportWalk WriteExport(const std::string& startDir, const tally::ExcludeRules& excludes,
                       QIODevice& out, const ExportWatch& watch = {}, bool extended = false,
                       int threads = tally::DefaultScanThreads());

}  // namespace script_output
