/*
 * Counts the directories of a tally result that carry the read error mark and turns them into one
 * line of text. UnreadableIn fills the count and a short list of paths, and UnreadableNote formats
 * both.
 */
#include "script_output/unreadable_note.h"

#include "platform/shown_bytes.h"
#include "script_output/row_paths.h"

namespace script_output {

namespace {
constexpr std::size_t kShown = 5;
}

void UnreadableDirectories::Add(std::string_view path) {
    ++Count;
    // Count goes on rising after the list is full; the gap between the two is how UnreadableNote
    // knows to add an ellipsis.
    if (First.size() < kShown) First.emplace_back(path);
}

// Counted first: only when some directory could not be read are paths made, up to the
// last one shown.
UnreadableDirectories UnreadableIn(const tally::DirectoryResult& r) {
    UnreadableDirectories found;
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i)
        if (r.Record(i).Marks & tally::kMarkReadError) ++found.Count;
    if (found.Count == 0) return found;
    ForEachRecordPath(r, [&found](const tally::TDirRecord& rec, std::string_view path) {
        if (rec.Marks & tally::kMarkReadError) found.First.emplace_back(path);
        return found.First.size() < kShown;
    });
    return found;
}

std::string UnreadableNote(const UnreadableDirectories& unreadable) {
    if (unreadable.Count == 0) return {};
    std::string note = "quillmere: " + std::to_string(unreadable.Count) +
                       (unreadable.Count == 1 ? " directory" : " directories") +
                       " could not be read (counted as empty): ";
    for (std::size_t i = 0; i < unreadable.First.size(); ++i) {
        if (i > 0) note += ", ";
        platform::AppendEscapedText(unreadable.First[i], note);
    }
    // With 7 marked directories, five paths are followed by ", ..."; with 5, nothing is left out
    // and the list ends plainly.
    if (unreadable.Count > static_cast<std::int64_t>(unreadable.First.size())) note += ", ...";
    return note + '\n';
}

}  // namespace script_output
