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
    std::int64_t Size = 0;       // st_size of a non-directory; 0 for a directory
    std::int64_t DiskBytes = 0;  // what its blocks take (st_blocks x 512); 0 for a directory
    // A non-directory of more than one link, and which file it is; Device and Inode are 0
    // for any other entry.
    bool Linked = false;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    // The owner and the last modification (seconds since 1970) of a non-directory.
    std::uint32_t Owner = 0;
    std::int64_t Modified = 0;
    // Whether the sizes above have been asked (always so after Next; see NextNamed).
    bool Described = true;
};

// What a walk may take for granted on the file system of its start directory, which it never
// leaves; all false where not known.
struct FileSystemTraits {
    // A read of a directory returns entries until the buffer is full or none is left, so a
    // read that leaves room for another entry was the last (tmpfs and ramfs fill it so).
    bool ShortReadEnds = false;
    // A directory takes no blocks of its own (tmpfs and ramfs keep directories in memory).
    bool DirectoriesTakeNoBlocks = false;
    // Every answer comes from memory: a thread never waits for the file system (tmpfs and
    // ramfs), so more threads than processors cannot make the walk faster.
    bool NeverWaits = false;
};

// One open directory at a time; the read buffer is kept for the next one.
class DirSearch {
public:
    DirSearch();
    ~DirSearch();
    DirSearch(const DirSearch&) = delete;
    DirSearch& operator=(const DirSearch&) = delete;

    // Opens the start directory of a walk (a symbolic link to it is followed), asking which
    // file system it is on (Traits). False when it cannot be read: it then has no entries.
    [[nodiscard]] bool OpenStart(std::string_view path);
    // Opens the entry `name` of the directory open at descriptor `parent`, one component
    // and relative to it, so the cost does not grow with the depth. Not opened: a symbolic
    // link (also one swapped in since the parent was read), anything but a directory, and
    // a directory on which anything is mounted (another file system or a bind mount of
    // the same one); no automount is triggered. False when it is not opened: it then has
    // no entries. traits: those of the start directory below which parent is (the file
    // system does not change below it).
    [[nodiscard]] bool OpenBelow(int parent, std::string_view name, FileSystemTraits traits = {});
    // What is known of the file system of the open directory.
    FileSystemTraits Traits() const { return traits_; }
    // After an open that failed: whether the directory was there to be read and the system
    // refused it (no permission, an I/O error), rather than not opened by the rules above.
    bool OpenRefused() const { return openRefused_; }
    // Hands the open directory's descriptor to the caller, who closes it; nothing is open
    // afterwards. -1 when nothing is open.
    [[nodiscard]] int Release();
    // The open directory's descriptor, still owned by the search; -1 when nothing is open.
    int Descriptor() const { return fd_; }
    // The next entry; false at the end, on a read error or when nothing is open.
    bool Next(DirEntry& entry);
    // As Next, but a non-directory whose type the directory names is not asked about: it
    // comes with Described false, for DescribeEntry to ask later, on any thread. Its Name
    // ends in a NUL.
    bool NextNamed(DirEntry& entry);
    // What the blocks of the open directory itself take (st_blocks x 512); 0 when nothing
    // is open or it cannot be asked. Without a call when the open asked already, or where
    // directories take no blocks.
    std::int64_t OwnDiskBytes() const;
    void Close();
    // Opens below as on a kernel without openat2 (O_NOFOLLOW and a mount check by statx)
    // while legacy is true; for testing that way on any kernel. A search finds this out by
    // itself at its first open on such a kernel.
    void UseLegacyOpens(bool legacy) { legacyOpens_ = legacy; }

private:
    bool Refill();
    // The next raw entry but "." and ".."; nullptr as Next is false.
    const char* NextName(unsigned char& type);
    bool Adopt(int fd, FileSystemTraits traits);

    int fd_ = -1;
    std::int64_t ownBytes_ = -1;  // the open directory's blocks, when its open asked them
    bool openRefused_ = false;
    bool legacyOpens_ = false;  // openat2 found missing, or asked for
    FileSystemTraits traits_;
    bool ended_ = false;  // the last read was short where that ends the directory
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::string name_;  // NUL-ended copy of the name or path being opened
};

// Asks the system for the sizes and identity of the entry `name` (NUL-ended) of the open
// directory dirFd, a non-directory when its directory read it (IsDirectory is set when it has
// become one since). False when it has been removed since.
bool DescribeEntry(int dirFd, const char* name, DirEntry& entry);

// What the blocks of the directory `name` below the open directory `parent` take, for one
// that could not be opened (no permission): 0 unless it is a directory on the device of
// parent (not a link, not what is mounted on it). For the start directory, parent is -1
// and name its path.
std::int64_t UnopenedDirectoryDiskBytes(int parent, std::string_view name);

}  // namespace platform
