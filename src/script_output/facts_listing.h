#pragma once
// The facts about the files in the listings for scripts, after the directories: the
// largest files, the owners and the spans of age, each as far as it is asked and the
// result holds it.

#include <functional>
#include <string>
#include <string_view>

#include "results_file/facts_changes.h"
#include "tally/file_facts.h"
#include "tally/size_value.h"

namespace script_output {

// What is written: what was asked of the listing and the result holds.
tally::FactsAsked ShownFacts(const tally::FileFacts& facts, const tally::FactsAsked& asked);

// Members ,"largest_files":[...],"owners":[...],"ages":{...} of the listing's object, for
// what shown names; start is the result's path, before each file's.
void AppendJsonFacts(const tally::FileFacts& facts, const tally::FactsAsked& shown,
                     std::string_view start, std::string& out);
// A section each, after an empty line, with its header line.
void AppendCsvFacts(const tally::FileFacts& facts, const tally::FactsAsked& shown,
                    std::string_view start, std::string& out);
// A section each, after an empty line: a title, column heads and aligned rows, sizes and
// file counts in the listing's units (sizeText, countText).
void AppendTextFacts(const tally::FileFacts& facts, const tally::FactsAsked& shown,
                     std::string_view start,
                     const std::function<std::string(tally::SizeValue)>& sizeText,
                     const std::function<std::string(std::int64_t)>& countText, std::string& out);

// A comparison's: what changed in the largest files and the owners, as far as both results
// know them and shown asks for them (its ages are not written). JSON: members
// "largest_files_changes" and "owners_changes"; CSV and text: a section each.
void AppendJsonChanges(const results_file::FactsChanges& changes, const tally::FactsAsked& shown,
                       std::string_view start, std::string& out);
void AppendCsvChanges(const results_file::FactsChanges& changes, const tally::FactsAsked& shown,
                      std::string_view start, std::string& out);
void AppendTextChanges(const results_file::FactsChanges& changes, const tally::FactsAsked& shown,
                       std::string_view start,
                       const std::function<std::string(tally::SizeValue)>& sizeText,
                       std::string& out);

}  // namespace script_output
