#pragma once
// Saving one file so that a save that does not reach the disk whole fails and leaves the
// old file as it was.

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <optional>

namespace platform {

// A save to a regular file (or to where none is yet). Normally the bytes go to a temporary
// file beside the target that replaces it on Commit. Where the folder cannot take one but
// the file itself may be written, the file is written in place after the disk has
// reserved its new size, so that a lack of space is found before an old byte changes.
// Writes are unbuffered: each one reports its own error.
class SaveFile {
public:
    // Opens the save of size bytes to target (a path that SaveTargetOf gave). false: the
    // save cannot start, ErrorText() says why, nothing at target was changed.
    [[nodiscard]] bool Open(const QString& target, qint64 size);
    // Where the bytes are written; only while open.
    QIODevice& Device();
    // Brings every byte to the disk and puts the file in place. false (also when fewer or
    // more bytes than the size given were written): ErrorText() says why, and a temporary
    // file was removed. Only a file written in place can then be partly new, and only
    // after a failure that its reservation could not prevent (an I/O error).
    [[nodiscard]] bool Commit();
    // The reason of the last failure, as the system words it ("No space left on device").
    QString ErrorText() const { return error_; }

private:
    bool OpenInPlace(const QString& target, qint64 size);
    bool Fail(QString reason);
    bool FailWithErrno();

    std::optional<QSaveFile> replacing_;
    std::optional<QFile> inPlace_;
    qint64 size_ = 0;
    QString error_;
};

}  // namespace platform
