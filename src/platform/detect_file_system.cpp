/*
 * Translates the probe's answers, where 0 means success, into the handles, booleans and -1 of the
 * detection interface. The root is looked up in the run's session, while the other calls go to
 * this object's own probe_, which holds the test file between creation and removal.
 */
#include "platform/detect_file_system.h"

#include <tuple>

#include "platform/drives.h"

namespace platform {

namespace {
constexpr int kTestFileHandle = 0;  // the session's one test file
}

QString PosixDetectFileSystem::RootOf(const QString& directory) {
    const QString drive = DriveOf(run_, directory);
    return drive.isEmpty() ? QString() : DriveRoot(drive);
}

int PosixDetectFileSystem::CreateExclusive(const QString& path) {
    return probe_.CreateTestFile(path) == 0 ? kTestFileHandle : -1;
}

bool PosixDetectFileSystem::WriteByte(int handle, char byte) {
    // Any other handle, such as the -1 of a failed creation, fails here without the probe being
    // asked.
    return handle == kTestFileHandle && probe_.WriteTestByte(byte) == 0;
}

bool PosixDetectFileSystem::Flush(int handle) {
    return handle == kTestFileHandle && probe_.FlushTestFile() == 0;
}

bool PosixDetectFileSystem::Close(int handle) {
    return handle == kTestFileHandle && probe_.CloseTestFile() == 0;
}

bool PosixDetectFileSystem::Remove(const QString& path) {
    return probe_.RemoveTestFile(path) == 0;
}

void PosixDetectFileSystem::SyncFileSystem(const QString& directory) {
    // A failure is dropped on purpose: the interface has no way to report it.
    std::ignore = probe_.SyncFileSystem(directory);
}

std::int64_t PosixDetectFileSystem::FreeBytes(const QString& path) {
    const std::optional<FileSystemProbe::Space> space = probe_.SpaceOf(path);
    // No answer and an error both give -1, so a full disk's 0 stays distinct.
    return space && space->Error == 0 ? space->FreeBytes : -1;
}

std::int64_t PosixDetectFileSystem::ClusterBytes(const QString& path) {
    const std::optional<FileSystemProbe::Space> space = probe_.SpaceOf(path);
    return space && space->Error == 0 ? space->ClusterBytes : -1;
}

}  // namespace platform
