#include "platform/probe_worker.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/probe_protocol.h"

namespace platform::probe {

namespace {

// The worker's buffers and its test file, in its own copy of the memory: they live as long
// as the worker, which can neither allocate them (it may use no allocator after the fork)
// nor count on room for them on the stack of whichever thread forked it. The program
// itself never touches them.
char askedPath[kMostPath + 1];
char payload[kMostPayload];
// getdents64 fills this with records that are read in place, hence the alignment for their 8-byte
// members.
alignas(8) char entries[32 * 1024];

// The test file the worker created: its path, descriptor while open, and identity.
struct TestFile {
    // Stays true after CloseFile and turns false only when RemoveFile has unlinked the file, so a
    // closed file can still be recognised and removed.
    bool Exists = false;
    int Fd = -1;
    dev_t Device = 0;
    ino_t Inode = 0;
    char Path[kMostPath + 1];
} testFile;

// False at the end of the questions (or when they cannot be read).
bool ReadAll(void* data, std::size_t n) {
    char* p = static_cast<char*>(data);
    while (n > 0) {
        const ssize_t got = ::read(kChannelFd, p, n);
        // An interrupted read has moved no bytes and is repeated; 0 means that the other end has
        // closed, even in the middle of a request.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool Send(int error, std::int64_t v0 = 0, std::int64_t v1 = 0, std::uint32_t length = 0,
          bool more = false) {
    Reply reply{};
    reply.Error = error;
    reply.More = more ? 1 : 0;
    reply.PayloadLength = length;
    reply.Values[0] = v0;
    reply.Values[1] = v1;
    // The head goes first because its PayloadLength tells the reader how many bytes follow; with
    // length 0 the second call sends nothing and succeeds.
    return WriteAll(kChannelFd, &reply, sizeof reply) && WriteAll(kChannelFd, payload, length);
}

int ErrorOf(int result) {
    // errno counts only after a failure: a successful call may leave an older error in it.
    return result == 0 ? 0 : errno;
}

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// What an entry of the open directory fd is, never following it: a directory, a symbolic
// link, or neither. Only an entry of unknown type is looked up, by the walk's own rules
// (no link followed, no mount crossed), so the look-up stays on the directory's file
// system: a mount point counts as a directory without asking what is mounted on it.
char KindOf(int fd, const char* name, unsigned char type) {
    if (type == DT_DIR) return kListedDirectory;
    if (type == DT_LNK) return kListedLink;
    if (type != DT_UNKNOWN) return 0;
    open_how how{};
    how.flags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV | RESOLVE_BENEATH;
    const int entry = static_cast<int>(::syscall(SYS_openat2, fd, name, &how, sizeof how));
    struct stat st {};
    bool found;
    if (entry >= 0) {
        found = ::fstat(entry, &st) == 0;
        ::close(entry);
    } else if (errno == EXDEV) {
        return kListedDirectory;
    } else {
        found =
            errno == ENOSYS && ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) == 0;
    }
    if (!found) return 0;
    return S_ISDIR(st.st_mode) ? kListedDirectory : S_ISLNK(st.st_mode) ? kListedLink : 0;
}

// A directory's subdirectories and symbolic links, sent as they are read. A read error
// ends the listing; the last reply carries its errno.
bool ListSubdirectories() {
    const int fd = ::open(askedPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Send(errno);
    std::uint32_t used = 0;
    bool sent = true;
    int error = 0;
    for (;;) {
        const ssize_t n = ::getdents64(fd, entries, sizeof entries);
        if (n <= 0) {
            error = n < 0 ? errno : 0;
            break;
        }
        for (ssize_t at = 0; at < n && sent;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (IsDotOrDotDot(name)) continue;
            const char kind = KindOf(fd, name, entry->d_type);
            if (kind == 0) continue;
            const std::size_t length = std::strlen(name) + 2;  // the kind, the name, its NUL
            if (used + length > sizeof payload) {
                sent = Send(0, 0, 0, used, true);
                used = 0;
            }
            payload[used] = kind;
            std::memcpy(payload + used + 1, name, length - 1);
            used += static_cast<std::uint32_t>(length);
        }
        if (!sent) break;
    }
    ::close(fd);
    return sent && Send(error, 0, 0, used);
}

// The path with every link resolved, as the kernel names what it opened.
bool RealPath() {
    // O_PATH needs no read permission on the file itself.
    const int fd = ::open(askedPath, O_PATH | O_CLOEXEC);
    if (fd < 0) return Send(errno);
    char link[32] = "/proc/self/fd/";
    char digits[12];
    int k = 0;
    // The digits come out last first and are copied back in reverse: 12 gives '2', '1', then "12".
    // The test k == 0 lets 0 produce a digit too.
    for (unsigned v = static_cast<unsigned>(fd); k == 0 || v > 0; v /= 10)
        digits[k++] = static_cast<char>('0' + v % 10);
    std::size_t end = std::strlen(link);
    while (k > 0) link[end++] = digits[--k];
    link[end] = '\0';
    const ssize_t n = ::readlink(link, payload, sizeof payload);
    // Kept now, because close may overwrite errno.
    const int error = n < 0 ? errno : 0;
    ::close(fd);
    // readlink cuts a long name without an error, so a result that fills the whole buffer is
    // refused as possibly cut.
    if (n < 0 || n >= static_cast<ssize_t>(sizeof payload))
        return Send(n < 0 ? error : ENAMETOOLONG);
    return Send(0, 0, 0, static_cast<std::uint32_t>(n));
}

bool CreateFile() {
    // One test file at a time; one that is closed but not yet removed still counts.
    if (testFile.Exists) return Send(EBUSY);
    // O_EXCL also refuses a symbolic link of that name, wherever it points.
    const int fd = ::open(askedPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Send(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Without its identity the file could not be told from another's later: not kept.
        const int error = errno;
        ::unlink(askedPath);
        ::close(fd);
        return Send(error);
    }
    testFile.Exists = true;
    testFile.Fd = fd;
    testFile.Device = st.st_dev;
    testFile.Inode = st.st_ino;
    // The next question overwrites askedPath, and the clean-up in RunWorker needs this path.
    std::memcpy(testFile.Path, askedPath, sizeof askedPath);
    return Send(0);
}

// Whether the file at path is the test file created (and not one put in its place).
bool IsTestFile(const char* path) {
    struct stat st {};
    return testFile.Exists && ::fstatat(AT_FDCWD, path, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           st.st_dev == testFile.Device && st.st_ino == testFile.Inode;
}

bool RemoveFile() {
    // EPERM also answers when there is no test file or nothing is at the path.
    if (!IsTestFile(askedPath)) return Send(EPERM);
    const int error = ErrorOf(::unlink(askedPath));
    // After a failed unlink the file stays known, so the removal can be asked again or is tried at
    // the end.
    if (error == 0) testFile.Exists = false;
    return Send(error);
}

bool WriteByte(char byte) {
    if (testFile.Fd < 0) return Send(EBADF);
    ssize_t written;
    do {
        written = ::write(testFile.Fd, &byte, 1);
    } while (written < 0 && errno == EINTR);
    // A write of no bytes sets no errno, so it is reported as a full disk.
    return Send(written == 1 ? 0 : written < 0 ? errno : ENOSPC);
}

bool CloseFile() {
    if (testFile.Fd < 0) return Send(EBADF);
    const int error = ErrorOf(::close(testFile.Fd));
    // Forgotten even when close reports an error: Linux has released the number by then, and
    // closing it again could hit another file.
    testFile.Fd = -1;
    return Send(error);
}

bool SyncFileSystem() {
    // syncfs takes a descriptor, not a path; O_DIRECTORY makes a path to a plain file fail with
    // ENOTDIR.
    const int fd = ::open(askedPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Send(errno);
    const int error = ErrorOf(::syncfs(fd));
    ::close(fd);
    return Send(error);
}

bool Answer(const Request& request) {
    struct stat st {};
    struct statfs volume {};
    switch (request.Asked) {
        case Question::Stat:
            if (::stat(askedPath, &st) != 0) return Send(errno);
            return Send(0, st.st_mode);
        case Question::Space:
            if (::statfs(askedPath, &volume) != 0) return Send(errno);
            // Free blocks are counted in fragments: 1,000 blocks of 4,096 bytes are 4,096,000
            // bytes. Where the fragment size is reported as 0, the block size takes its place.
            return Send(0, static_cast<std::int64_t>(volume.f_bavail),
                        volume.f_frsize ? volume.f_frsize : volume.f_bsize);
        case Question::OpenDirectory: {
            const int fd = ::open(askedPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) return Send(errno);
            ::close(fd);
            return Send(0);
        }
        case Question::RealPath:
            return RealPath();
        case Question::ListSubdirectories:
            return ListSubdirectories();
        case Question::CreateFile:
            return CreateFile();
        case Question::WriteByte:
            return WriteByte(static_cast<char>(request.Argument));
        case Question::FlushFile:
            return Send(testFile.Fd < 0 ? EBADF : ErrorOf(::fsync(testFile.Fd)));
        case Question::CloseFile:
            return CloseFile();
        case Question::RemoveFile:
            return RemoveFile();
        case Question::SyncFileSystem:
            return SyncFileSystem();
    }
    // Reached by a number from the channel that is no known Question.
    return Send(EINVAL);
}

// Every descriptor from first up closed, also where the kernel has no close_range.
void CloseFrom(int first) {
    if (::syscall(SYS_close_range, first, ~0U, 0) == 0) return;
    rlimit limit{};
    constexpr rlim_t kMost = 1 << 20;
    // The cap of 1,048,576 keeps the loop finite in practice when the limit is huge or unlimited.
    const rlim_t most =
        ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < kMost ? limit.rlim_cur : kMost;
    for (rlim_t fd = static_cast<rlim_t>(first); fd < most; ++fd) ::close(static_cast<int>(fd));
}

void KeepOnlyTheChannel(int channel) {
    constexpr int kAboveFixed = 10;
    // The channel is first copied to 10 or above, out of reach of the dup2 calls below. A channel
    // at 1, for example, would otherwise be closed when /dev/null is put there.
    const int c = ::fcntl(channel, F_DUPFD, kAboveFixed);
    const int null = ::open("/dev/null", O_RDWR);
    if (c < 0 || null < 0) ::_exit(1);
    for (int fd = 0; fd <= 2; ++fd)
        if (::dup2(null, fd) < 0) ::_exit(1);
    if (::dup2(c, kChannelFd) < 0) ::_exit(1);
    CloseFrom(kChannelFd + 1);
}

}  // namespace

bool WriteAll(int fd, const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        // MSG_NOSIGNAL turns a vanished reader into an error return instead of SIGPIPE; it also
        // means that fd must be a socket.
        const ssize_t written = ::send(fd, p, n, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        p += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

void RunWorker(int channel) {
    sigset_t all;
    ::sigfillset(&all);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    ::prctl(PR_SET_NAME, kWorkerName);
    KeepOnlyTheChannel(channel);
    Request request{};
    while (ReadAll(&request, sizeof request) && request.PathLength <= kMostPath &&
           ReadAll(askedPath, request.PathLength)) {
        askedPath[request.PathLength] = '\0';
        if (!Answer(request)) break;
    }
    if (testFile.Fd >= 0) ::close(testFile.Fd);
    if (IsTestFile(testFile.Path)) ::unlink(testFile.Path);
    ::_exit(0);
}

}  // namespace platform::probe
