#pragma once
// Saving one file so that a save stopped at any point, or one that does not reach the disk
// whole, leaves the old file or the new one, whole.

#include <QFile>
#include <QString>
#include <optional>

#include "platform/recovery_copy.h"
#include "platform/replacement_file.h"

namespace platform {

// A save to a regular file (or to where none is yet). Normally the bytes go to a temporary
// file beside the target that replaces it on Commit. Where the folder cannot take one but
// the file itself may be read and written, the file is written in place, after a copy of
// its old content has been put on the disk in the state folder (RecoveryCopy): a save that
// fails, or is given up, puts the old content back, and one that was killed is put back at
// the next start. Writes are unbuffered: each one reports its own error.
class SaveFile {
public:
    SaveFile() = default;
    // A save opened and not committed is given up: the old file stays as it was.
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Opens the save to target (a path that SaveTargetOf gave) of size bytes, reserved on
    // the disk before an old byte changes, or of a size not known beforehand (nullopt).
    // false: the save cannot start, ErrorText() says why, nothing at target was changed.
    [[nodiscard]] bool Open(const QString& target, std::optional<qint64> size);
    // Where the bytes are written; only while open.
    QIODevice& Device();
    // Brings every byte to the disk and puts the file in place. false (also when fewer or
    // more bytes than the size given were written): ErrorText() says why, and the old file
    // is as it was.
    [[nodiscard]] bool Commit();
    // The reason of the last failure, as the system words it ("No space left on device").
    QString ErrorText() const { return error_; }

private:
    bool OpenInPlace(int fd, const QString& target, const QString& noTemporary);
    void PutBackOld();
    bool Fail(QString reason);
    bool FailWithErrno();

    ReplacementFile replacement_;
    std::optional<QFile> replacing_;  // on replacement_'s handle
    std::optional<QFile> inPlace_;
    RecoveryCopy oldContent_;  // of the file written in place
    QString target_;
    std::optional<qint64> size_;
    QString error_;
};

}  // namespace platform
