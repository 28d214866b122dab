#pragma once
// The old content of a file that a save writes in place (its folder can take no temporary
// file), kept in the user's state folder until the new content is on the disk. A save that
// fails puts the old content back itself; one that was killed, or lost to a power cut, is
// put back at the program's next start (RestoreInterruptedSaves). Either way the file ends
// up whole: old, or new.

#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/fs_probe.h"

namespace platform {

// Where the program keeps what must outlive a run: $XDG_STATE_HOME/quillmere, else
// ~/.local/state/quillmere.
QString StateFolder();

class RecoveryCopy {
public:
    RecoveryCopy() = default;
    // The copy stays on the disk unless Remove ran: the next start puts it back.
    ~RecoveryCopy();
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;

    // Copies the regular file open for reading and writing at fd (the file at target) into
    // folder, made with mode 0700 when missing, and brings the copy to the disk before it
    // counts. false: no copy is kept, ErrorText() says why.
    [[nodiscard]] bool Make(int fd, const QString& target, const QString& folder);
    // Writes the old content back into fd, at its old length, and brings it to the disk.
    // false: the copy stays, for the next start.
    [[nodiscard]] bool PutBack(int fd) const;
    // The new content is on the disk: the copy goes.
    void Remove();
    QString ErrorText() const { return error_; }

private:
    void Close();

    int copyFd_ = -1;
    QByteArray copyPath_;
    qint64 dataStart_ = 0;
    qint64 length_ = 0;
    QString error_;
};

// What RestoreInterruptedSaves did with the copy of one file.
struct InterruptedSave {
    QString Target;
    bool Restored = false;  // the old content is back and the copy gone
    QString KeptAt;         // not restored: where the copy stays
    QString Reason;         // not restored: why
};

// One line for the user: "The save of PATH was interrupted: its old content is back." or
// why it is not, and where the copy stays.
QString InterruptedSaveText(const InterruptedSave& save);

// Puts back the old content of every file whose save in place did not finish, from the
// copies in folder that no running save holds, and removes each copy once its content is
// back. A copy whose file is gone or was replaced by another file is renamed "*.kept" and
// stays; one whose file does not answer (a dead mount, asked in probe) is tried again at the
// next start.
std::vector<InterruptedSave> RestoreInterruptedSaves(ProbeSession& probe, const QString& folder);

}  // namespace platform
