#pragma once
// Opening files the program saves and reads, so that neither can harm what is at the path:
// a save writes a regular file only, and a read never blocks on what is not one.

#include <QFile>
#include <QString>
#include <optional>

namespace platform {

// The system's words for an errno value ("No space left on device").
QString SystemErrorText(int error);

struct SaveTarget {
    std::optional<QString> Path;  // where the save writes; nullopt: it is refused
    QString Refusal;              // why it is refused, as the system words it
};

// Where a save of path writes: the path with every symbolic link along it (folders in the
// middle as well as the file's own name) replaced by what it leads to, each link followed
// only where the kernel's rule for links in sticky world-writable folders would follow it
// (the link belongs to the saver or to the folder's owner). Refused: something that is
// not a regular file (a device, FIFO, socket or directory) is at the end, a folder on the
// way is missing or no folder, a link may not be followed, or the links run on too long.
SaveTarget SaveTargetOf(const QString& path);

// Gives the file open at fd the owner, group and permission bits of the file at target, as
// far as the saver may set them, so that a save over another's file keeps them. Nothing is
// done when no file is at target.
void KeepOwnerAndMode(int fd, const QString& target);

// Brings the entries of the folder that holds path to the disk, so that a name made,
// renamed or removed there stays so after a power cut.
void SyncFolderOf(const QString& path);

// 0 when the directory at path (a symbolic link to one is followed) can be opened for
// reading, else the errno value of the open that failed.
int DirectoryOpenError(const QString& path);

// Opens the regular file at path for reading and writing, without truncating it and never
// through a final link: the handle, or -1 with errno set (ENOENT: nothing is there, EINVAL:
// what is there is no regular file).
int OpenRegularForWriting(const QString& path);

enum class OpenedFile { Opened, NotRegular, Failed };

// Opens path for reading without blocking on it: Opened with file open on it, NotRegular
// when what is there is no regular file (a FIFO, device or directory; nothing is read from
// it), Failed when it cannot be opened at all.
OpenedFile OpenRegularForReading(const QString& path, QFile& file);

}  // namespace platform
