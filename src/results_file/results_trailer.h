#pragma once
// The trailer of a results file: how its result was made, after the last record's "e"
// marker, where readers of the records stop. Keyed entries, so that later data can be
// added; the layout is written down in doc/results-file-format.md.

#include <cstdint>
#include <string>
#include <vector>

#include "results_file/byte_stream.h"
#include "tally/file_facts.h"
#include "tally/result_making.h"

namespace results_file {

// What a trailer holds besides the making: the facts about the files, and each record's
// newest file in record order (empty: not kept).
struct TrailerFacts {
    tally::FileFacts Facts;
    std::vector<std::uint32_t> Newest;
};

// The trailer's bytes for making: what it knows of the counting and the excludes, and
// whether the names are exact; then the facts that facts.Facts.Asked names, and the newest
// files when given (only as many as an entry holds).
std::string TrailerBytes(const tally::ResultMaking& making, const TrailerFacts& facts = {});

enum class TrailerRead {
    Absent,   // the file ends at the "e" marker: a file of an older writer
    Read,     // making holds what the trailer says
    Damaged,  // anything else after the marker
};

// Reads the trailer from in, which stands right after the last record's "e" marker, to the
// end of the file; making and facts start from "nothing known". Entries of keys this reader
// does not know are skipped; a known key twice, a value not of its layout, a trailer cut
// short or bytes after its end entry make it Damaged.
TrailerRead ReadTrailer(ByteReader& in, tally::ResultMaking& making, TrailerFacts& facts);

}  // namespace results_file
