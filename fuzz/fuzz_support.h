#pragma once
// What every fuzz target shares: the bytes of an input written to a file for readers that
// open files by name, and what every table read must be.

#include <QString>
#include <cstddef>
#include <cstdint>

#include "tally/dir_table.h"

namespace fuzz_support {

// Writes the input to a file of this process (in $TMPDIR or /tmp) and returns its name; the
// same file each time.
QString InputFile(const std::uint8_t* data, std::size_t size, const char* suffix);
// Aborts unless every row's path names one entry below the start path: no empty component,
// no "." or "..", no NUL, no two rows of one path (but in an older file, whose names are
// in a display form).
void CheckRowPaths(const tally::DirectoryResult& r);

}  // namespace fuzz_support
