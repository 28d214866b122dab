#include "platform/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/thread_descriptors.h"

namespace platform {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

// The fixed part of a record returned by getdents64, followed by the NUL-ended name.
struct RawEntryHead {
    std::uint64_t Inode;
    std::int64_t Offset;
    unsigned short Length;
    unsigned char Type;
};
constexpr std::size_t kNameOffset = offsetof(RawEntryHead, Type) + 1;

constexpr std::int64_t kBlockBytes = 512;  // the unit of st_blocks
// The longest record getdents64 returns: its fixed part and a name of 255 bytes and a NUL,
// rounded up to 8.
constexpr std::size_t kLongestRecord = (kNameOffset + 256 + 7) / 8 * 8;

// The type of the file system the open directory fd is on, from the kernel's table of
// mounts: neither asks the file system itself (statfs would, and one that does not answer
// would hold the walk). Empty when it cannot be found.
std::string FileSystemTypeOf(int fd) {
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &st) != 0 ||
        !(st.stx_mask & STATX_MNT_ID))
        return {};
    // "ID PARENT MAJOR:MINOR ROOT POINT OPTIONS [OPTIONAL...] - TYPE SOURCE OPTIONS"
    std::ifstream mounts("/proc/self/mountinfo");
    const std::string id = std::to_string(st.stx_mnt_id) + ' ';
    for (std::string line; std::getline(mounts, line);) {
        if (!line.starts_with(id)) continue;
        const std::size_t type = line.find(" - ");
        if (type == std::string::npos) return {};
        return line.substr(type + 3, line.find(' ', type + 3) - (type + 3));
    }
    return {};
}

// What is known of the file system of the open directory fd: tmpfs and ramfs read a
// directory from memory, filling the buffer as far as entries go, give directories no
// blocks and never wait.
FileSystemTraits TraitsOf(int fd) {
    const std::string type = FileSystemTypeOf(fd);
    const bool inMemory = type == "tmpfs" || type == "ramfs";
    return {.ShortReadEnds = inMemory, .DirectoriesTakeNoBlocks = inMemory, .NeverWaits = inMemory};
}

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Whether name is one entry of a directory: not empty, no "/", not "." or "..", so that
// opening it relative to the directory cannot leave it.
bool OneComponent(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// The kernel refuses a symbolic link (magic links too) and a mount crossing (and so an
// automount); -1 with errno ENOSYS where it has no openat2. Of one component (every caller
// opens an entry of parent), the name cannot escape parent: RESOLVE_BENEATH would add
// nothing but its final check, which takes a lock of the whole system on every open.
int OpenBeneath(int parent, const char* name, std::uint64_t flags) {
    open_how how{};
    how.flags = flags | O_NOFOLLOW | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV;
    return static_cast<int>(::syscall(SYS_openat2, parent, name, &how, sizeof how));
}
int OpenBeneath(int parent, const char* name) {
    return OpenBeneath(parent, name, O_RDONLY | O_DIRECTORY);
}
// A path-only descriptor by the same rules: the entry is not opened for reading, so one
// that may not be read is found too.
int OpenPathBeneath(int parent, const char* name) {
    return OpenBeneath(parent, name, O_PATH);
}

// Whether fd is a directory on the mount of the directory parent: by mount ID where statx
// gives one, else by device (a bind mount of the same file system is then not seen). Its
// blocks go to ownBytes when the system gave them (else -1).
bool DirectoryOnMountOf(int fd, int parent, std::int64_t& ownBytes) {
    constexpr unsigned kMask = STATX_TYPE | STATX_MNT_ID;
    struct statx child {};
    struct statx above {};
    ownBytes = -1;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, kMask | STATX_BLOCKS, &child) != 0 ||
        !S_ISDIR(child.stx_mode) || ::statx(parent, "", AT_EMPTY_PATH, kMask, &above) != 0) {
        return false;
    }
    if (child.stx_mask & STATX_BLOCKS)
        ownBytes = static_cast<std::int64_t>(child.stx_blocks) * kBlockBytes;
    if (child.stx_mask & above.stx_mask & STATX_MNT_ID) return child.stx_mnt_id == above.stx_mnt_id;
    return child.stx_dev_major == above.stx_dev_major && child.stx_dev_minor == above.stx_dev_minor;
}

// Without openat2: a path-only descriptor of the entry itself (a link is not followed, and
// no automount is triggered), checked, then the directory opened through it. The check's
// answer holds the directory's blocks (ownBytes; -1 when not).
int OpenLegacy(int parent, const char* name, std::int64_t& ownBytes) {
    ownBytes = -1;
    const int pathFd = ::openat(parent, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (pathFd < 0) return -1;
    int fd = -1;
    if (DirectoryOnMountOf(pathFd, parent, ownBytes)) {
        fd = ::openat(pathFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
        errno = EXDEV;  // not opened by the rules, as openat2 refuses a mount crossing
    }
    const int openError = errno;
    CloseDescriptor(pathFd);
    errno = openError;
    return fd;
}

std::int64_t BlockBytes(const struct stat& st) {
    return static_cast<std::int64_t>(st.st_blocks) * kBlockBytes;
}

// The sizes and identity of a non-directory entry from its stat.
void Describe(const struct stat& st, DirEntry& entry) {
    entry.Size = st.st_size;
    entry.DiskBytes = BlockBytes(st);
    entry.Linked = st.st_nlink > 1;
    entry.Owner = st.st_uid;
    entry.Modified = st.st_mtime;
    if (entry.Linked) {
        entry.Device = st.st_dev;
        entry.Inode = st.st_ino;
    }
}

}  // namespace

std::int64_t UnopenedDirectoryDiskBytes(int parent, std::string_view name) {
    const std::string path(name);
    struct stat st {};
    if (parent < 0)
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? BlockBytes(st) : 0;
    // The entry itself, by the rules of OpenBelow: what is mounted on it is never asked
    // (a file system that does not answer would hold the walk), and counts 0, as du -x
    // counts it.
    const int fd = OpenPathBeneath(parent, path.c_str());
    if (fd >= 0) {
        const bool directory = StatDescriptor(fd, st) && S_ISDIR(st.st_mode);
        CloseDescriptor(fd);
        return directory ? BlockBytes(st) : 0;
    }
    if (errno != ENOSYS) return 0;
    struct stat above {};
    const bool directoryBelow =
        ::fstatat(parent, path.c_str(), &st, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) == 0 &&
        S_ISDIR(st.st_mode) && StatDescriptor(parent, above) && st.st_dev == above.st_dev;
    return directoryBelow ? BlockBytes(st) : 0;
}

DirSearch::DirSearch() : buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

DirSearch::~DirSearch() {
    Close();
}

bool DirSearch::OpenStart(std::string_view path) {
    Close();
    name_ = path;
    if (!Adopt(::open(name_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), {})) return false;
    traits_ = TraitsOf(fd_);
    return true;
}

bool DirSearch::OpenBelow(int parent, std::string_view name, FileSystemTraits traits) {
    Close();
    if (!OneComponent(name)) {
        errno = ENOENT;
        return Adopt(-1, traits);
    }
    name_ = name;
    if (!legacyOpens_) {
        const int fd = OpenBeneath(parent, name_.c_str());
        if (fd >= 0 || errno != ENOSYS) return Adopt(fd, traits);
        legacyOpens_ = true;
    }
    std::int64_t ownBytes = -1;
    const int fd = OpenLegacy(parent, name_.c_str(), ownBytes);
    const bool opened = Adopt(fd, traits);
    if (opened) ownBytes_ = ownBytes;
    return opened;
}

bool DirSearch::Adopt(int fd, FileSystemTraits traits) {
    fd_ = fd;
    traits_ = traits;
    ended_ = false;
    ownBytes_ = -1;
    openRefused_ = fd < 0 && (errno == EACCES || errno == EPERM || errno == EIO);
    return fd >= 0;
}

int DirSearch::Release() {
    const int fd = fd_;
    fd_ = -1;
    pos_ = end_ = 0;
    return fd;
}

void DirSearch::Close() {
    if (fd_ >= 0) CloseDescriptor(fd_);
    fd_ = -1;
    pos_ = end_ = 0;
}

bool DirSearch::Refill() {
    if (fd_ < 0 || ended_) return false;
    const ssize_t n = ::getdents64(fd_, buffer_.get(), kBufferSize);
    if (n <= 0) return false;
    // Where reads fill the buffer, one that left room for the longest entry found the
    // end: the read that would return nothing is not made.
    ended_ = traits_.ShortReadEnds && static_cast<std::size_t>(n) + kLongestRecord <= kBufferSize;
    pos_ = 0;
    end_ = static_cast<std::size_t>(n);
    return true;
}

const char* DirSearch::NextName(unsigned char& type) {
    for (;;) {
        if (pos_ >= end_ && !Refill()) return nullptr;
        RawEntryHead head;
        std::memcpy(&head, buffer_.get() + pos_, sizeof head);
        const char* name = buffer_.get() + pos_ + kNameOffset;
        pos_ += head.Length;
        if (IsDotOrDotDot(name)) continue;
        type = head.Type;
        return name;
    }
}

bool DirSearch::Next(DirEntry& entry) {
    while (NextNamed(entry)) {
        if (entry.Described || DescribeEntry(fd_, entry.Name.data(), entry)) return true;
    }
    return false;
}

bool DirSearch::NextNamed(DirEntry& entry) {
    unsigned char type = DT_UNKNOWN;
    while (const char* name = NextName(type)) {
        entry.Name = std::string_view(name);
        entry.IsDirectory = type == DT_DIR;
        entry.Size = entry.DiskBytes = 0;
        entry.Linked = false;
        entry.Device = entry.Inode = 0;
        entry.Described = entry.IsDirectory;
        if (entry.IsDirectory || type != DT_UNKNOWN) return true;
        // Whether an entry of unknown type is a directory decides the order of the
        // subdirectories: it is asked at once.
        if (DescribeEntry(fd_, name, entry)) return true;
    }
    return false;
}

bool DescribeEntry(int dirFd, const char* name, DirEntry& entry) {
    entry.Described = true;
    struct stat st;  // filled by the call when it succeeds
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) == 0) {
        entry.IsDirectory = S_ISDIR(st.st_mode);
        if (!entry.IsDirectory) Describe(st, entry);
    } else if (errno == ENOENT) {
        return false;  // removed since the directory was read
    }
    return true;
}

std::int64_t DirSearch::OwnDiskBytes() const {
    struct stat st {};
    if (fd_ >= 0 && traits_.DirectoriesTakeNoBlocks) return 0;
    if (fd_ >= 0 && ownBytes_ >= 0) return ownBytes_;
    return fd_ >= 0 && StatDescriptor(fd_, st) ? BlockBytes(st) : 0;
}

}  // namespace platform
