#include "platform/recovery_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>

#include "platform/file_access.h"
#include "platform/fs_probe.h"
#include "platform/name_text.h"

namespace platform {

namespace {

// A copy is "save-XXXXXX.part" while it is made, "save-XXXXXX.old" once it is whole and on
// the disk, and "save-XXXXXX.kept" when its file could not take it back.
constexpr char kMaking[] = ".part";
constexpr char kWhole[] = ".old";
constexpr char kKept[] = ".kept";
constexpr char kMagic[8] = {'Q', 'M', 'K', 'E', 'P', 'T', '0', '1'};

// What a copy begins with; the target's path and then its old content follow.
struct CopyHead {
    char Magic[8];
    std::uint64_t Device;
    std::uint64_t Inode;
    std::int64_t Born;  // birth time in nanoseconds, -1 where the file system keeps none
    std::uint64_t Length;
    std::uint64_t PathBytes;
};

// The file open at fd as a copy names it: device, inode and birth time, the last telling
// a file apart from a later one that was given the same inode.
struct FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Born = -1;
};

std::optional<FileIdentity> IdentityOf(int fd) {
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &st) != 0) return std::nullopt;
    FileIdentity id;
    id.Device = makedev(st.stx_dev_major, st.stx_dev_minor);
    id.Inode = st.stx_ino;
    if (st.stx_mask & STATX_BTIME)
        id.Born = st.stx_btime.tv_sec * 1000000000LL + st.stx_btime.tv_nsec;
    return id;
}

// Copies length bytes at fromAt in from to toAt in to: 0, or the errno of the failure (EIO
// when from ends early).
int CopyRange(int from, off_t fromAt, int to, off_t toAt, off_t length) {
    constexpr std::size_t kBuffer = 1 << 20;
    QByteArray buffer(kBuffer, Qt::Uninitialized);
    while (length > 0) {
        const auto want = static_cast<std::size_t>(std::min<off_t>(length, kBuffer));
        const ssize_t got = ::pread(from, buffer.data(), want, fromAt);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return EIO;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(to, buffer.constData() + done,
                                         static_cast<std::size_t>(got - done), toAt + done);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return errno;
            done += put;
        }
        fromAt += got;
        toAt += got;
        length -= got;
    }
    return 0;
}

bool WriteAll(int fd, const void* data, std::size_t size, off_t at) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::pwrite(fd, bytes, size, at);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes += put;
        size -= static_cast<std::size_t>(put);
        at += put;
    }
    return true;
}

QByteArray Renamed(const QByteArray& path, const char* from, const char* to) {
    return path.left(path.size() - static_cast<qsizetype>(std::strlen(from))) + to;
}

// Makes folder (and the folders above it) where missing; the last one with mode 0700, as
// it holds copies of the user's files. 0, or the errno of the failure.
int MakeFolder(const QString& folder) {
    const QByteArray name = EncodedName(folder);
    if (::mkdir(name.constData(), 0700) == 0 || errno == EEXIST) return 0;
    if (errno != ENOENT) return errno;
    if (!QDir().mkpath(QFileInfo(folder).path())) return errno ? errno : EACCES;
    return ::mkdir(name.constData(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

struct ReadCopy {
    CopyHead Head{};
    QByteArray Target;
};

// The head of the copy open at fd; nullopt when it is not one of ours.
std::optional<ReadCopy> ReadHead(int fd) {
    ReadCopy copy;
    if (::pread(fd, &copy.Head, sizeof copy.Head, 0) != sizeof copy.Head) return std::nullopt;
    if (std::memcmp(copy.Head.Magic, kMagic, sizeof kMagic) != 0) return std::nullopt;
    if (copy.Head.PathBytes == 0 || copy.Head.PathBytes > 1 << 16) return std::nullopt;
    copy.Target.resize(static_cast<qsizetype>(copy.Head.PathBytes));
    const auto bytes = static_cast<ssize_t>(copy.Head.PathBytes);
    if (::pread(fd, copy.Target.data(), copy.Target.size(), sizeof copy.Head) != bytes)
        return std::nullopt;
    return copy;
}

// Writes length bytes at dataStart of copy over the file at target, at that length, and
// brings them to the disk: 0, or the errno of the failure.
int WriteBack(int copy, off_t dataStart, off_t length, int target) {
    if (const int error = CopyRange(copy, dataStart, target, 0, length); error != 0) return error;
    if (::ftruncate(target, length) != 0 || ::fdatasync(target) != 0) return errno;
    return 0;
}

// Puts back one whole copy (at path, open and locked at fd).
InterruptedSave RestoreOne(ProbeSession& probe, const QByteArray& path, int fd) {
    InterruptedSave save;
    save.KeptAt = DecodedName(path);
    const std::optional<ReadCopy> copy = ReadHead(fd);
    if (!copy) {
        save.Reason = QStringLiteral("The copy is damaged");
        return save;
    }
    save.Target = DecodedName(copy->Target);
    if (!SharedProbe(probe)->Stat(save.Target)) {
        save.Reason = QStringLiteral("The drive does not answer");
        return save;
    }
    const auto keep = [&](const QString& reason) {
        const QByteArray kept = Renamed(path, kWhole, kKept);
        if (::rename(path.constData(), kept.constData()) == 0) save.KeptAt = DecodedName(kept);
        save.Reason = reason;
        return save;
    };
    const int target = OpenRegularForWriting(save.Target);
    if (target < 0) return keep(SystemErrorText(errno));
    const std::optional<FileIdentity> id = IdentityOf(target);
    if (!id || id->Device != copy->Head.Device || id->Inode != copy->Head.Inode ||
        id->Born != copy->Head.Born) {
        ::close(target);
        return keep(QStringLiteral("Another file has taken its place"));
    }
    const off_t dataStart = static_cast<off_t>(sizeof(CopyHead) + copy->Head.PathBytes);
    const int error = WriteBack(fd, dataStart, static_cast<off_t>(copy->Head.Length), target);
    ::close(target);
    if (error != 0) {
        save.Reason = SystemErrorText(error);
        return save;
    }
    ::unlink(path.constData());
    SyncFolderOf(DecodedName(path));
    save.Restored = true;
    save.KeptAt.clear();
    return save;
}

// The names of the copies in folder (ending in '/'), in order: "save-" and a copy's ending.
// Read with the system's calls, as this runs at every start and a pattern of Qt's would
// be compiled for it.
std::vector<QByteArray> CopyNamesIn(const QByteArray& folder) {
    std::vector<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith("save-") && (name.endsWith(kMaking) || name.endsWith(kWhole)))
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

QString StateFolder() {
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base =
        QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/quillmere");
}

RecoveryCopy::~RecoveryCopy() {
    Close();
}

void RecoveryCopy::Close() {
    if (copyFd_ >= 0) ::close(copyFd_);
    copyFd_ = -1;
}

bool RecoveryCopy::Make(int fd, const QString& target, const QString& folder) {
    const auto fail = [this, &folder](int error) {
        error_ = folder + QStringLiteral(": ") + SystemErrorText(error);
        if (copyFd_ >= 0) ::unlink(copyPath_.constData());
        Close();
        return false;
    };
    struct stat st {};
    const std::optional<FileIdentity> id = IdentityOf(fd);
    if (!id || ::fstat(fd, &st) != 0) return fail(errno);
    if (const int error = MakeFolder(folder); error != 0) return fail(error);
    QByteArray name = EncodedName(folder) + "/save-XXXXXX" + kMaking;
    copyFd_ = ::mkostemps(name.data(), sizeof kMaking - 1, O_CLOEXEC);
    if (copyFd_ < 0) return fail(errno);
    copyPath_ = name;
    // Held while the save runs, so that another start leaves this copy alone.
    if (::flock(copyFd_, LOCK_EX | LOCK_NB) != 0) return fail(errno);
    const QByteArray path = EncodedName(target);
    CopyHead head{};
    std::memcpy(head.Magic, kMagic, sizeof kMagic);
    head.Device = id->Device;
    head.Inode = id->Inode;
    head.Born = id->Born;
    head.Length = static_cast<std::uint64_t>(st.st_size);
    head.PathBytes = static_cast<std::uint64_t>(path.size());
    dataStart_ = static_cast<qint64>(sizeof head) + path.size();
    length_ = st.st_size;
    if (!WriteAll(copyFd_, &head, sizeof head, 0) ||
        !WriteAll(copyFd_, path.constData(), static_cast<std::size_t>(path.size()), sizeof head))
        return fail(errno ? errno : EIO);
    if (const int error = CopyRange(fd, 0, copyFd_, dataStart_, st.st_size); error != 0)
        return fail(error);
    if (::fdatasync(copyFd_) != 0) return fail(errno);
    // Only a whole copy on the disk counts: then the first byte of the file may change.
    const QByteArray whole = Renamed(copyPath_, kMaking, kWhole);
    if (::rename(copyPath_.constData(), whole.constData()) != 0) return fail(errno);
    copyPath_ = whole;
    SyncFolderOf(DecodedName(copyPath_));
    return true;
}

bool RecoveryCopy::PutBack(int fd) const {
    return copyFd_ >= 0 && WriteBack(copyFd_, dataStart_, length_, fd) == 0;
}

void RecoveryCopy::Remove() {
    if (copyFd_ < 0) return;
    ::unlink(copyPath_.constData());
    SyncFolderOf(DecodedName(copyPath_));
    Close();
}

QString InterruptedSaveText(const InterruptedSave& save) {
    const QString target = save.Target.isEmpty() ? QStringLiteral("a file") : save.Target;
    QString text = QStringLiteral("The save of ") + target + QStringLiteral(" was interrupted: ");
    if (save.Restored) return text + QStringLiteral("its old content is back.");
    return text + QStringLiteral("its old content could not be put back (") + save.Reason +
           QStringLiteral("); the copy is kept as ") + save.KeptAt + '.';
}

std::vector<InterruptedSave> RestoreInterruptedSaves(ProbeSession& probe, const QString& folder) {
    std::vector<InterruptedSave> saves;
    const QByteArray base = EncodedName(folder) + '/';
    for (const QByteArray& name : CopyNamesIn(base)) {
        const QByteArray path = base + name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // Held by a running save, or already dealt with by another start.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0 ||
            !S_ISREG(st.st_mode)) {
            ::close(fd);
            continue;
        }
        if (path.endsWith(kMaking)) {
            // Never whole: the save stopped before its file changed.
            ::unlink(path.constData());
        } else {
            saves.push_back(RestoreOne(probe, path, fd));
        }
        ::close(fd);
    }
    return saves;
}

}  // namespace platform
