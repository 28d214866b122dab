#include "platform/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <tuple>

#include "platform/file_access.h"

namespace platform {

namespace {

// Opens the regular file at path for writing without truncating it; -1 with errno set
// when it cannot be (ENOENT: nothing is there).
int OpenExisting(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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

// Makes the disk hold size bytes for the file at fd. 0, or the error; a file system that
// cannot reserve space is written without a reservation. A failed reservation leaves the
// file's length as it was.
int Reserve(int fd, qint64 size) {
    struct stat st {};
    if (size <= 0 || ::fstat(fd, &st) != 0) return 0;
    if (::fallocate(fd, 0, 0, size) == 0) return 0;
    const int error = errno;
    if (error == EOPNOTSUPP || error == ENOSYS) return 0;
    std::ignore = ::ftruncate(fd, st.st_size);
    return error;
}

}  // namespace

bool SaveFile::Open(const QString& target, qint64 size) {
    size_ = size;
    replacing_.emplace(target);
    if (replacing_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        KeepOwnerAndMode(replacing_->handle(), target);
        return true;
    }
    const QString reason = replacing_->errorString();
    replacing_.reset();
    if (OpenInPlace(target, size)) return true;
    // Nothing to write in place: the temporary file's reason is the one.
    return errno == ENOENT ? Fail(reason) : FailWithErrno();
}

bool SaveFile::OpenInPlace(const QString& target, qint64 size) {
    const int fd = OpenExisting(target);
    if (fd < 0) return false;
    if (const int error = Reserve(fd, size); error != 0) {
        ::close(fd);
        errno = error;
        return false;
    }
    inPlace_.emplace();
    if (!inPlace_->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                        QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        inPlace_.reset();
        errno = EIO;
        return false;
    }
    return true;
}

QIODevice& SaveFile::Device() {
    if (replacing_) return *replacing_;
    return *inPlace_;
}

bool SaveFile::Commit() {
    QFileDevice& file = replacing_ ? static_cast<QFileDevice&>(*replacing_) : *inPlace_;
    if (!file.flush() || file.error() != QFileDevice::NoError) return Fail(file.errorString());
    if (file.pos() != size_) return Fail(SystemErrorText(EIO));
    // The file's own length: a file written in place may have been longer.
    if (inPlace_ && ::ftruncate(file.handle(), size_) != 0) return FailWithErrno();
    // Data the file system kept back is written now, and an error of it reported here.
    if (::fdatasync(file.handle()) != 0) return FailWithErrno();
    if (inPlace_) {
        inPlace_.reset();
        return true;
    }
    if (!replacing_->commit()) return Fail(replacing_->errorString());
    replacing_.reset();
    return true;
}

bool SaveFile::FailWithErrno() {
    return Fail(SystemErrorText(errno));
}

bool SaveFile::Fail(QString reason) {
    error_ = std::move(reason);
    // An unfinished temporary file is removed as it goes.
    replacing_.reset();
    inPlace_.reset();
    return false;
}

}  // namespace platform
