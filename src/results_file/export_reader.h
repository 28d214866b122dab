#pragma once
// Reading the JSON exports of ncdu and gdu ("ncdu -o FILE", "gdu -o FILE"; major version
// 1, plain or gzip-compressed) into the table that Quillmere's own walk makes of the same
// tree counting the same way. An export is told by its content, not by its name.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <string>

#include "tally/counting.h"
#include "tally/dir_table.h"

namespace results_file {

// The member of an export's metadata in which this program lists the exclude patterns of
// the walk it exported (ncdu and gdu skip members they do not know).
inline constexpr const char* kExportExcludesKey = "quillmere_excludes";

// How many bytes of a file StartsLikeExport looks at, at most.
inline constexpr qint64 kExportHeadBytes = 4096;

// True for the first bytes of an export: "[" after a UTF-8 byte-order mark and JSON blanks,
// or the gzip magic; also when all of kExportHeadBytes are blanks (the reader then tells).
bool StartsLikeExport(const QByteArray& head);
// True when path is a regular file that starts like an export (nothing that is no regular
// file is opened).
bool IsDiskUsageExport(const QString& path);

enum class ExportEnd {
    Complete,      // the table holds the whole export
    CutShort,      // the text broke off after the start directory: the table holds what was read
    NotExport,     // not JSON, or JSON of another layout
    OtherVersion,  // a major version other than 1
    Empty,         // no start directory
    Damaged,       // cut short before the start directory
    TableFull,     // more directories than the table holds
    NoMemory,
    Overflow,  // a total beyond a size value (a huge cluster size)
    // An entry no directory on disk holds (a name with a "/", empty, "." or ".."), or a
    // size or time out of range
    BadEntry,
};

struct ExportRead {
    ExportEnd End = ExportEnd::Complete;
    std::int64_t Version = 1;  // the major version, for OtherVersion
    std::string Problem;       // for BadEntry: which entry, and what is wrong with it
};

// Fills the emptied table and the header from the export that file is open on: the start
// directory's path as ResultPath, the export's time as ResultTime (local time), FreeSpace
// unknown (-1); every entry that is not a directory one file of its "asize" rounded up to
// the cluster, every subdirectory entry one cluster, an entry marked "excluded" (left out
// by a pattern, on another file system, ...) a directory's record that is not entered, as
// the walk makes a directory that it does not enter; counting space on disk, every file and
// directory its "dsize" instead, and a file marked as one of several links once (by "dev" and
// "ino": in the first directory of the table that lists it; in gdu's exports, which mark only the
// links after the first, at the link left unmarked); then the roll-up with r.Filter(). The
// making: counted as counting says, names as the export gives them, and the excludes when
// the export lists them (kExportExcludesKey), else not known.
// Complete and CutShort leave the table filled; every other end leaves it empty. Shows no
// message.
ExportRead ReadExport(tally::DirectoryResult& r, QIODevice& file, tally::Counting counting);

}  // namespace results_file
