#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>

#include "platform/name_text.h"

namespace platform {

namespace {

// Links followed before a save gives up, as the kernel's own limit.
constexpr int kMostLinks = 40;

const QString kNotRegular = QStringLiteral("It is not a regular file");

SaveTarget Refused(int error) {
    return {std::nullopt, SystemErrorText(error)};
}

QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The kernel's rule for links in sticky world-writable folders: such a link is followed
// only for its owner or when it belongs to the folder's owner.
bool MayFollow(const struct stat& link, const QByteArray& linkPath) {
    struct stat folder {};
    if (::stat(FolderOf(linkPath).constData(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// Takes the first name off a path, and the slashes after it.
QByteArray NextName(QByteArray& rest) {
    const qsizetype slash = rest.indexOf('/');
    const QByteArray name = slash < 0 ? rest : rest.left(slash);
    rest.remove(0, slash < 0 ? rest.size() : slash + 1);
    while (rest.startsWith('/')) rest.remove(0, 1);
    return name;
}

std::optional<QByteArray> LinkText(const QByteArray& path, const struct stat& link) {
    QByteArray text(static_cast<qsizetype>(link.st_size > 0 ? link.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.constData(), text.data(), static_cast<size_t>(text.size()));
    if (n <= 0 || n >= text.size()) return std::nullopt;
    text.truncate(n);
    return text;
}

}  // namespace

QString SystemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

SaveTarget SaveTargetOf(const QString& path) {
    QByteArray rest = EncodedName(path);
    if (rest.isEmpty() || rest.endsWith('/')) return Refused(EISDIR);
    // The folders walked so far, free of links ("" is the root).
    QByteArray done =
        rest.startsWith('/') ? QByteArray() : EncodedName(AbsolutePath(QStringLiteral(".")));
    if (done == "/") done.clear();
    int links = 0;
    while (!rest.isEmpty()) {
        const QByteArray name = NextName(rest);
        if (name.isEmpty() || name == ".") continue;
        if (name == "..") {
            done.truncate(std::max<qsizetype>(done.lastIndexOf('/'), 0));
            continue;
        }
        const QByteArray at = done + '/' + name;
        const bool last = rest.isEmpty();
        struct stat st {};
        if (::lstat(at.constData(), &st) != 0) {
            // Nothing there: the save makes the file.
            if (errno == ENOENT && last) return {DecodedName(at), {}};
            return Refused(errno);
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > kMostLinks) return Refused(ELOOP);
            if (!MayFollow(st, at)) return Refused(EACCES);
            const std::optional<QByteArray> text = LinkText(at, st);
            if (!text) return Refused(EINVAL);
            if (text->startsWith('/')) done.clear();
            rest = last ? *text : *text + '/' + rest;
        } else if (last) {
            if (S_ISREG(st.st_mode)) return {DecodedName(at), {}};
            return S_ISDIR(st.st_mode) ? Refused(EISDIR) : SaveTarget{std::nullopt, kNotRegular};
        } else if (!S_ISDIR(st.st_mode)) {
            return Refused(ENOTDIR);
        } else {
            done = at;
        }
    }
    return Refused(EISDIR);  // the links ended in a name of a folder
}

void KeepOwnerAndMode(int fd, const QString& target) {
    struct stat st {};
    if (::stat(EncodedName(target).constData(), &st) != 0) return;
    // Owner and group together where the saver may give them, else the group alone; the mode
    // last, since a change of owner clears the set-id bits. What the saver may not set stays
    // as the save made it.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) std::ignore = ::fchown(fd, -1, st.st_gid);
    std::ignore = ::fchmod(fd, st.st_mode & 07777);
}

void SyncFolderOf(const QString& path) {
    const QByteArray folder = EncodedName(QFileInfo(path).path());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    std::ignore = ::fsync(fd);
    ::close(fd);
}

int DirectoryOpenError(const QString& path) {
    const int fd = ::open(EncodedName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

int OpenRegularForWriting(const QString& path) {
    // Without blocking: a FIFO is not waited on, only refused.
    const int fd =
        ::open(EncodedName(path).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

OpenedFile OpenRegularForReading(const QString& path, QFile& file) {
    const QByteArray name = EncodedName(path);
    // A device is not even opened (opening some has effects); what is opened is checked
    // again, in case something else took the name's place meanwhile.
    struct stat before {};
    if (::stat(name.constData(), &before) == 0 && !S_ISREG(before.st_mode)) {
        return OpenedFile::NotRegular;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return OpenedFile::Failed;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return OpenedFile::NotRegular;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return OpenedFile::Failed;
    }
    return OpenedFile::Opened;
}

}  // namespace platform
