#pragma once
// The directories of a disk usage export as it lists them (each directory before its
// entries, depth first), with their own files and bytes counted as the walk counts them,
// and the table the walk makes of the same tree: breadth first, each directory's
// subdirectories in the order the export lists them (the order the directory was read in).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tally/dir_table.h"

namespace results_file {

class ExportTree {
public:
    static constexpr std::int32_t kNone = -1;

    // Adds a directory below parent (kNone: the start directory, added first) and returns
    // its index; kNone when the table could not take one more. Throws std::bad_alloc.
    std::int32_t AddDirectory(std::int32_t parent, std::string_view name);
    // One file entry of dir, its size rounded up to the cluster. Throws tally::SizeOverflow.
    void AddFile(std::int32_t dir, std::int64_t size, tally::SizeValue cluster);
    // One subdirectory entry of dir: a cluster. Throws tally::SizeOverflow.
    void AddSubdirectoryEntry(std::int32_t dir, tally::SizeValue cluster);

    // The directory could not be read in full: its record gets tally::kMarkReadError.
    void MarkReadError(std::int32_t dir) { dirs_[dir].ReadError = true; }

    std::int16_t Level(std::int32_t dir) const { return dirs_[dir].Level; }

    // Appends every directory to the emptied table r with its level, child range, own
    // values and name in display form, totals equal to the own values and Listed 0, ready
    // for the roll-up; sets MaxLevel. False when the table took not all of them. Throws
    // std::bad_alloc.
    bool FillTable(tally::DirectoryResult& r) const;

private:
    struct Dir {
        std::int32_t FirstChild = kNone;
        std::int32_t LastChild = kNone;
        std::int32_t NextSibling = kNone;
        std::int32_t OwnFiles = 0;
        tally::SizeValue OwnSize;
        std::int16_t Level = 1;
        std::uint8_t NameSize = 0;
        bool ReadError = false;
        std::size_t NameBegin = 0;  // names_ may outgrow 4 GiB
    };
    std::string_view NameOf(const Dir& d) const {
        return {names_.data() + d.NameBegin, d.NameSize};
    }

    std::vector<Dir> dirs_;
    std::string names_;  // the names one after another, each cut to 255 bytes
};

}  // namespace results_file
