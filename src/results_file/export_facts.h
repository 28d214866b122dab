#pragma once
// The owners and the ages of the data of a disk usage export whose entries give "uid" and
// "mtime" (as ncdu -e writes them), totalled as the walk totals them.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "tally/counting.h"
#include "tally/file_facts.h"

namespace results_file {

class ExportFacts {
public:
    // Counted as counting says, the ages back from now (seconds since 1970).
    ExportFacts(tally::Counting counting, std::int64_t now) : counting_(counting), now_(now) {}
    // The ages are counted back from the export's time instead.
    void CountFrom(std::int64_t seconds) { now_ = seconds; }
    // A file entry: its sizes, the file it is one of several links of (nullptr: none), and
    // its owner and time where the export gives them. Throws std::bad_alloc.
    void AddFile(std::int64_t apparent, std::int64_t onDisk, const tally::LinkedFile* link,
                 std::optional<std::uint32_t> owner, std::optional<std::int64_t> modified);
    // The facts found: the owners when a file gave its owner, the ages when one gave its time.
    tally::FileFacts Finish() const;

private:
    struct Key {
        std::uint64_t Device, Inode;
        auto operator<=>(const Key&) const = default;
    };

    const tally::Counting counting_;
    std::int64_t now_;
    bool owners_ = false;
    bool ages_ = false;
    std::map<std::uint32_t, tally::FileCount> owned_;
    std::array<tally::FileCount, tally::kAgeSpans> spans_{};
    std::set<Key> linksCounted_;  // counting space on disk: the files of several links met
};

}  // namespace results_file
