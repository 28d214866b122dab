#pragma once
// The two temporary files of a comparison and the rows they hold.

#include <QIODevice>
#include <QTemporaryFile>
#include <memory>
#include <string>

#include "results_file/byte_stream.h"

namespace results_file {

// Temporary file 1 holds the earlier result, file 2 the merged one. Each is created with
// a unique name (TMPDSK01-XXXXXX, TMPDSK02-XXXXXX) in the system's temporary directory,
// exclusively and readable by the user only. Delete() removes both; so does the
// destructor, so no way out of a comparison leaves one behind.
class CompareTemps {
public:
    enum Which { Earlier = 0, Merged = 1 };

    // A new, empty file opened for writing; nullptr when it cannot be created.
    QIODevice* Create(Which which);
    // Flushes what was written; false when a write failed.
    bool Close(Which which);
    // The file from its start for reading; nullptr when it cannot be had.
    QIODevice* Reopen(Which which);
    void Delete();

private:
    std::unique_ptr<QTemporaryFile> files_[2];
};

// One row of a temporary file: a directory's name, level, own counts and marks (of the
// merged file: tally::kMarkNew, tally::kMarkGone).
struct CompareRow {
    std::string Name;
    std::int16_t Level = 0;
    std::int32_t OwnFiles = 0;
    tally::SizeValue OwnSize;
    std::uint8_t Marks = 0;
};

// Writes rows, each followed by its marker: "c" when another row follows, "e" after the
// last one (written by Finish).
class RowWriter {
public:
    explicit RowWriter(QIODevice& device) : out_(device) {}
    void Row(std::string_view name, std::int16_t level, std::int32_t ownFiles,
             tally::SizeValue ownSize, std::uint8_t marks = 0);
    // Writes the final "e"; true when every write was complete.
    bool Finish();

private:
    ByteWriter out_;
    std::int32_t rowsWritten_ = -1;
};

// Reads rows one at a time into Pending. Exhausted() turns true at the first Next() after
// the last row; Pending then stays as it was. A row that is cut short or malformed ends
// the reading with Failed() set.
class RowReader {
public:
    explicit RowReader(QIODevice& device) : in_(device) {}
    void Next();
    bool Exhausted() const { return exhausted_; }
    bool LastRowRead() const { return lastRowRead_; }
    bool Failed() const { return failed_; }

    CompareRow Pending;

private:
    ByteReader in_;
    bool lastRowRead_ = false;
    bool exhausted_ = false;
    bool failed_ = false;
};

}  // namespace results_file
