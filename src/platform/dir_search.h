#pragma once
// Reading one directory: the one place where the walk meets the file system, so that
// another platform or scanning threads can plug in here. Every entry is found, hidden ones
// too; a symbolic link is an entry that is not a directory, of its own size, never
// followed. "." and ".." are left out.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct DirEntry {
    std::string_view Name;  // on-disk name bytes; valid until the next call of Next
    bool IsDirectory = false;
    std::int64_t Size = 0;  // st_size of a non-directory; 0 for a directory
};

// One open directory at a time; the read buffer is kept for the next one.
class DirSearch {
public:
    DirSearch();
    ~DirSearch();
    DirSearch(const DirSearch&) = delete;
    DirSearch& operator=(const DirSearch&) = delete;

    // Opens the start directory of a walk (a symbolic link to it is followed). False when
    // it cannot be read: it then has no entries.
    bool OpenStart(std::string_view path);
    // Opens a directory found by a walk (a trailing "/" is allowed): a symbolic link at its
    // end is not followed, and a directory on another file system than `device` is not
    // opened (no automount is triggered). False when it is not opened: it then has no
    // entries. Paths longer than PATH_MAX are opened too.
    bool OpenBelow(std::string_view path, std::uint64_t device);
    // st_dev of the directory last opened.
    std::uint64_t Device() const { return device_; }
    // The next entry; false at the end, on a read error or when nothing is open.
    bool Next(DirEntry& entry);
    void Close();

private:
    bool Refill();
    bool Adopt(int fd, std::uint64_t device);

    int fd_ = -1;
    std::uint64_t device_ = 0;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::string path_;  // NUL-ended copy of the path being opened
};

}  // namespace platform
