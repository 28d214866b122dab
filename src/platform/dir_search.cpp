#include "platform/dir_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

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

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// open(O_PATH) of a path of any length: one longer than PATH_MAX is opened piece by piece
// relative to the piece before. A symbolic link at its end is not followed.
int OpenPathOnly(const char* path) {
    const int flags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
    const int fd = ::open(path, flags);
    if (fd >= 0 || errno != ENAMETOOLONG) return fd;
    int dirFd = AT_FDCWD;
    std::string_view rest(path);
    while (rest.size() >= PATH_MAX) {
        const auto slash = rest.substr(0, PATH_MAX - 1).rfind('/');
        if (slash == std::string_view::npos) break;
        const std::string piece(rest.substr(0, slash + 1));
        const int next = ::openat(dirFd, piece.c_str(), flags | O_DIRECTORY);
        if (dirFd != AT_FDCWD) ::close(dirFd);
        if (next < 0) return -1;
        dirFd = next;
        rest.remove_prefix(slash + 1);
    }
    const std::string last(rest.empty() ? std::string_view(".") : rest);
    const int result = ::openat(dirFd, last.c_str(), flags);
    if (dirFd != AT_FDCWD) ::close(dirFd);
    return result;
}

}  // namespace

DirSearch::DirSearch() : buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

DirSearch::~DirSearch() {
    Close();
}

bool DirSearch::OpenStart(std::string_view path) {
    Close();
    path_ = path;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    return Adopt(fd, st.st_dev);
}

bool DirSearch::OpenBelow(std::string_view path, std::uint64_t device) {
    Close();
    // A trailing "/" would make the lookup follow a link and trigger an automount.
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    path_ = path;
    // A path-only descriptor first: it reads the device without entering a mount point.
    const int pathFd = OpenPathOnly(path_.c_str());
    if (pathFd < 0) return false;
    struct stat st {};
    int fd = -1;
    if (::fstat(pathFd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == device) {
        fd = ::openat(pathFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    ::close(pathFd);
    return Adopt(fd, st.st_dev);
}

bool DirSearch::Adopt(int fd, std::uint64_t device) {
    if (fd < 0) return false;
    fd_ = fd;
    device_ = device;
    return true;
}

void DirSearch::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    pos_ = end_ = 0;
}

bool DirSearch::Refill() {
    if (fd_ < 0) return false;
    const ssize_t n = ::getdents64(fd_, buffer_.get(), kBufferSize);
    if (n <= 0) return false;
    pos_ = 0;
    end_ = static_cast<std::size_t>(n);
    return true;
}

bool DirSearch::Next(DirEntry& entry) {
    for (;;) {
        if (pos_ >= end_ && !Refill()) return false;
        RawEntryHead head;
        std::memcpy(&head, buffer_.get() + pos_, sizeof head);
        const char* name = buffer_.get() + pos_ + kNameOffset;
        pos_ += head.Length;
        if (IsDotOrDotDot(name)) continue;
        entry.Name = std::string_view(name);
        entry.IsDirectory = head.Type == DT_DIR;
        entry.Size = 0;
        if (entry.IsDirectory) return true;
        struct stat st {};
        if (::fstatat(fd_, name, &st, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) == 0) {
            entry.IsDirectory = S_ISDIR(st.st_mode);
            if (!entry.IsDirectory) entry.Size = st.st_size;
        } else if (errno == ENOENT) {
            continue;  // removed since the directory was read
        }
        return true;
    }
}

}  // namespace platform
