#pragma once
// The trailer's entries of the facts about the files: the largest files, the owners, the
// ages of the data and each record's newest file. The layout is written down in
// doc/results-file-format.md.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tally/file_facts.h"

namespace results_file {

inline constexpr std::string_view kLargestKey = "BIGF";
inline constexpr std::string_view kOwnersKey = "OWNR";
inline constexpr std::string_view kAgesKey = "AGES";
inline constexpr std::string_view kNewestKey = "NEWF";

// The values of the entries that facts asks for; newest: the records' newest files, in
// record order (empty: not kept).
std::string LargestValue(const tally::FileFacts& facts, std::size_t most);
std::string OwnersValue(const tally::FileFacts& facts);
std::string AgesValue(const tally::FileFacts& facts);
std::string NewestValue(const std::vector<std::uint32_t>& newest);

// Each reads its entry's value into facts (or newest); false when it is not of its layout.
bool ParseLargest(std::string_view value, tally::FileFacts& facts);
bool ParseOwners(std::string_view value, tally::FileFacts& facts);
bool ParseAges(std::string_view value, tally::FileFacts& facts);
bool ParseNewest(std::string_view value, std::vector<std::uint32_t>& newest);

}  // namespace results_file
