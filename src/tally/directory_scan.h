#pragma once
// Reading one directory of a walk into what the table needs of it: its own files and bytes
// and the names of its subdirectories, in the order the directory search returns them. The
// walk reads on its own thread or lets scan-ahead workers read for it; both use this one
// function, so both give the same table.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dir_search.h"
#include "tally/size_value.h"

namespace tally {

enum class ScanEnd {
    Complete,  // every entry was read (or the directory could not be opened: no entries)
    Stopped,   // the stop poll asked to stop
    Overflow,  // a sum went beyond a size value
    NoMemory,
};

struct DirectoryScan {
    ScanEnd End = ScanEnd::Complete;
    std::uint64_t Device = 0;  // st_dev of the directory, when it was opened
    std::int32_t OwnFiles = 0;
    // Every file rounded up to the cluster, every subdirectory entry one cluster, added in
    // search order (the order matters: a size value keeps 40 bits).
    SizeValue OwnSize;

    std::size_t Subdirectories() const { return ends_.size(); }
    std::string_view Subdirectory(std::size_t k) const;
    void AddSubdirectory(std::string_view name);

private:
    std::string names_;                // the names one after another
    std::vector<std::uint32_t> ends_;  // where each ends in names_
};

// A file's size rounded up to a whole number of clusters (unchanged for cluster 0).
SizeValue Rounded(std::int64_t size, SizeValue cluster);

// Reads the directory at path with search into scan (which starts empty). start: the walk's
// start directory, opened as DirSearch::OpenStart does; else opened only on `device`.
// stopPoll is called before each entry; when it returns true the reading ends, Stopped.
void ReadDirectory(platform::DirSearch& search, const std::string& path, bool start,
                   std::uint64_t device, SizeValue cluster, DirectoryScan& scan,
                   const std::function<bool()>& stopPoll);

}  // namespace tally
