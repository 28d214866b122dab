#pragma once
// Results built by the tests: a tree given depth-first by level, stored breadth-first
// with child ranges as a walk stores it; and a reader and writer of the raw file bytes of
// the tests' own, to build damaged files and to look at saved ones.

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

#include "../testing/table_builder.h"
#include "tally/dir_table.h"

namespace results_testing {

using Dir = testing_support::LevelDir;

// Fills r with the tree (rows in depth-first order, the first one the root), sets the
// header (ResultPath, ResultTime, FreeSpace) and rolls it up with r's thresholds.
void BuildResult(tally::DirectoryResult& r, const std::vector<Dir>& depthFirst,
                 const std::string& path = "/data/", double time = 738000.25,
                 long double freeSpace = 1e9L);

// Every listed row in display order as "name level ownFiles/totalFiles ownSize/totalSize".
std::vector<std::string> ListedRows(tally::DirectoryResult& r);

// Every record in table order as the results file stores it, after a first line with the
// start path and what the roll-up made of the table (levels, name width, graph range).
std::vector<std::string> RecordLines(const tally::DirectoryResult& r);

struct RawRecord {
    std::int16_t Level = 1;
    std::int32_t FirstChild = 1;
    std::int32_t LastChild = 0;
    std::int32_t OwnFiles = 0;
    tally::SizeValue OwnSize;
    std::string Name;
    char Marker = 'c';
};

struct RawFile {
    std::string Magic = "QMF16002";
    double Time = 738000.25;
    tally::SizeValue FreeSpace;
    std::vector<RawRecord> Records;
    std::string Trailer;  // the bytes after the last record ("": a file of an older writer)
};

// The trailer of a result made so, entry by entry as the format lays it out.
std::string TrailerOf(const tally::ResultMaking& making);

// The bytes of the file as the format lays them out (markers as given), trailer last.
QByteArray Encode(const RawFile& f);
// The records of well-formed bytes up to the first "e" marker, and what follows it.
RawFile Decode(const QByteArray& bytes);
// The table as the writer should store it, last marker "e", then its trailer.
RawFile RawOf(const tally::DirectoryResult& r);

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

}  // namespace results_testing
