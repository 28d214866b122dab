#pragma once
// The directories of a disk usage export as it lists them (each directory before its
// entries, depth first), with their own files and bytes counted as the walk counts them
// (rounded up to a cluster, or their space on disk with each file of several links once),
// and the table the walk makes of the same tree: breadth first, each directory's
// subdirectories in the order the export lists them (the order the directory was read in).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tally/counting.h"
#include "tally/dir_table.h"

namespace results_file {

// What an export says of the size of a file entry.
struct ExportFile {
    std::int64_t Apparent = 0;  // "asize"
    std::int64_t OnDisk = 0;    // "dsize"
    // One of several links of a file ("hlnkc", "nlink" over 1), which Link.Device and
    // Link.Inode name; Link.DiskBytes is unused.
    bool Linked = false;
    tally::LinkedFile Link;
};

class ExportTree {
public:
    static constexpr std::int32_t kNone = -1;

    explicit ExportTree(tally::Counting counting) : counting_(counting) {}

    // Adds a directory below parent (kNone: the start directory, added first) and returns
    // its index; kNone when the table could not take one more. Throws std::bad_alloc.
    std::int32_t AddDirectory(std::int32_t parent, std::string_view name);
    // One file entry of dir: its size rounded up to the cluster, or its space on disk (a
    // linked file's is counted by FillTable). Throws tally::SizeOverflow, std::bad_alloc.
    void AddFile(std::int32_t dir, const ExportFile& file);
    // One subdirectory entry of dir: a cluster, nothing counting space on disk. Throws
    // tally::SizeOverflow.
    void AddSubdirectoryEntry(std::int32_t dir);
    // The space on disk of dir itself ("dsize" of its own object), counted in its own size
    // when counting space on disk. Throws tally::SizeOverflow.
    void AddOwnSpace(std::int32_t dir, std::int64_t onDisk);

    // A file of dir was last modified then (seconds since 1970): its record's newest file
    // is the newest of them.
    void NoteModified(std::int32_t dir, std::int64_t seconds);

    // The directory could not be read in full: its record gets tally::kMarkReadError.
    void MarkReadError(std::int32_t dir) { dirs_[dir].ReadError = true; }

    std::int16_t Level(std::int32_t dir) const { return dirs_[dir].Level; }

    // Appends every directory to the emptied table r with its level, child range, own
    // values and name as the export gives it, totals equal to the own values and Listed 0, ready
    // for the roll-up; sets MaxLevel. Each file of several links is counted in the first
    // directory of the table that lists it, as the walk counts it. False when the table
    // took not all of them. Throws std::bad_alloc, tally::SizeOverflow.
    bool FillTable(tally::DirectoryResult& r) const;

private:
    struct Dir {
        std::int32_t FirstChild = kNone;
        std::int32_t LastChild = kNone;
        std::int32_t NextSibling = kNone;
        std::int32_t OwnFiles = 0;
        tally::SizeValue OwnSize;
        std::int32_t FirstLink = kNone;  // in links_
        std::int32_t LastLink = kNone;
        std::int16_t Level = 1;
        std::uint8_t NameSize = 0;
        bool ReadError = false;
        std::uint32_t Newest = 0;   // as a record keeps it (tally::RecordTime); 0: none known
        std::size_t NameBegin = 0;  // names_ may outgrow 4 GiB
    };
    std::string_view NameOf(const Dir& d) const {
        return {names_.data() + d.NameBegin, d.NameSize};
    }

    // A linked file entry of a directory, the next one of the same directory after it.
    struct Link {
        tally::LinkedFile File;
        std::int32_t Next = kNone;
    };
    void CountLinks(const Dir& d, tally::CountedLinks& counted, tally::TDirRecord& rec) const;

    const tally::Counting counting_;
    std::vector<Dir> dirs_;
    std::vector<Link> links_;
    std::string names_;  // the names one after another, each cut to 255 bytes
};

}  // namespace results_file
