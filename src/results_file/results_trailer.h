#pragma once
// The trailer of a results file: how its result was made, after the last record's "e"
// marker, where readers of the records stop. Keyed entries, so that later data can be
// added; the layout is written down in doc/results-file-format.md.

#include <string>

#include "results_file/byte_stream.h"
#include "tally/result_making.h"

namespace results_file {

// The trailer's bytes for making: what it knows of the counting and the excludes, and
// whether the names are exact.
std::string TrailerBytes(const tally::ResultMaking& making);

enum class TrailerRead {
    Absent,   // the file ends at the "e" marker: a file of an older writer
    Read,     // making holds what the trailer says
    Damaged,  // anything else after the marker
};

// Reads the trailer from in, which stands right after the last record's "e" marker, to the
// end of the file; making starts from "nothing known". Entries of keys this reader does not
// know are skipped; a known key twice, a value not of its layout, a trailer cut short or
// bytes after its end entry make it Damaged.
TrailerRead ReadTrailer(ByteReader& in, tally::ResultMaking& making);

}  // namespace results_file
