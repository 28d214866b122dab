#include "platform/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <tuple>

#include "platform/file_access.h"

namespace platform {

namespace {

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

SaveFile::~SaveFile() {
    PutBackOld();
}

bool SaveFile::Open(const QString& target, std::optional<qint64> size) {
    size_ = size;
    target_ = target;
    if (const int fd = replacement_.Make(target); fd >= 0) {
        replacing_.emplace();
        if (!replacing_->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                              QFileDevice::DontCloseHandle)) {
            return Fail(SystemErrorText(EIO));
        }
        KeepOwnerAndMode(fd, target);
        return true;
    }
    const QString noTemporary = SystemErrorText(errno);
    const int fd = OpenRegularForWriting(target);
    // Nothing to write in place: the temporary file's reason is the one.
    if (fd < 0) return errno == ENOENT ? Fail(noTemporary) : FailWithErrno();
    return OpenInPlace(fd, target, noTemporary);
}

bool SaveFile::OpenInPlace(int fd, const QString& target, const QString& noTemporary) {
    // The copy first: a reservation may lengthen the file.
    if (!oldContent_.Make(fd, target, StateFolder())) {
        ::close(fd);
        return Fail(QStringLiteral("The folder takes no temporary file (") + noTemporary +
                    QStringLiteral("), and no copy of the old file can be kept in ") +
                    oldContent_.ErrorText());
    }
    if (const int error = size_ ? Reserve(fd, *size_) : 0; error != 0) {
        ::close(fd);
        oldContent_.Remove();
        return Fail(SystemErrorText(error));
    }
    inPlace_.emplace();
    if (!inPlace_->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                        QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        inPlace_.reset();
        oldContent_.Remove();
        return Fail(SystemErrorText(EIO));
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
    if (size_ && file.pos() != *size_) return Fail(SystemErrorText(EIO));
    // The file's own length: a file written in place may have been longer.
    if (inPlace_ && ::ftruncate(file.handle(), file.pos()) != 0) return FailWithErrno();
    // Data the file system kept back is written now, and an error of it reported here.
    if (::fdatasync(file.handle()) != 0) return FailWithErrno();
    if (inPlace_) {
        inPlace_.reset();
        oldContent_.Remove();
        return true;
    }
    replacing_.reset();
    if (!replacement_.PutInPlace()) return FailWithErrno();
    SyncFolderOf(target_);
    return true;
}

void SaveFile::PutBackOld() {
    if (!inPlace_) return;
    // When it cannot be put back now, the copy stays for the next start.
    if (oldContent_.PutBack(inPlace_->handle())) oldContent_.Remove();
    inPlace_.reset();
}

bool SaveFile::FailWithErrno() {
    return Fail(SystemErrorText(errno));
}

bool SaveFile::Fail(QString reason) {
    error_ = std::move(reason);
    // An unfinished temporary file is removed.
    replacing_.reset();
    replacement_.Remove();
    PutBackOld();
    return false;
}

}  // namespace platform
