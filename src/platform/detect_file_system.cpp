#include "platform/detect_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "platform/drives.h"

namespace platform {

QString PosixDetectFileSystem::RootOf(const QString& directory) {
    const QString drive = DriveOf(directory);
    return drive.isEmpty() ? QString() : DriveRoot(drive);
}

int PosixDetectFileSystem::CreateExclusive(const QString& path) {
    // O_EXCL also refuses a symbolic link of that name, wherever it points.
    return ::open(QFile::encodeName(path).constData(),
                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
}

bool PosixDetectFileSystem::WriteByte(int handle, char byte) {
    ssize_t written;
    do {
        written = ::write(handle, &byte, 1);
    } while (written < 0 && errno == EINTR);
    return written == 1;
}

bool PosixDetectFileSystem::Flush(int handle) {
    return ::fsync(handle) == 0;
}

bool PosixDetectFileSystem::Close(int handle) {
    return ::close(handle) == 0;
}

bool PosixDetectFileSystem::Remove(const QString& path) {
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

void PosixDetectFileSystem::SyncFileSystem(const QString& directory) {
    const int fd =
        ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

std::int64_t PosixDetectFileSystem::FreeBytes(const QString& path) {
    return platform::FreeBytes(path);
}

std::int64_t PosixDetectFileSystem::ClusterBytes(const QString& path) {
    return platform::ClusterBytes(path);
}

DetectFileSystem& SystemDetectFileSystem() {
    static PosixDetectFileSystem system;
    return system;
}

}  // namespace platform
