#pragma once
// The file operations of cluster size detection behind one small interface, so that tests
// can script free space and failures. The system one asks the file-system probe, one
// session for one detection.

#include <QString>
#include <cstdint>

#include "platform/fs_probe.h"

namespace platform {

class DetectFileSystem {
public:
    virtual ~DetectFileSystem() = default;

    // The root of the file system that holds directory, with a trailing "/"; empty when
    // none is found.
    virtual QString RootOf(const QString& directory) = 0;
    // Creates path only when nothing of that name exists: a handle, or -1 (the name
    // exists, the folder cannot be written, ...).
    virtual int CreateExclusive(const QString& path) = 0;
    // These return false when the system reports a failure.
    virtual bool WriteByte(int handle, char byte) = 0;
    virtual bool Flush(int handle) = 0;  // the file's data is on the disk
    virtual bool Close(int handle) = 0;
    virtual bool Remove(const QString& path) = 0;
    // Writes out what is pending on the file system that holds directory, so that freed
    // space shows in its free bytes.
    virtual void SyncFileSystem(const QString& directory) = 0;
    // Free bytes and allocation unit of the file system holding path; -1 when it cannot
    // be asked.
    virtual std::int64_t FreeBytes(const QString& path) = 0;
    virtual std::int64_t ClusterBytes(const QString& path) = 0;
};

// The real file system, through one probe of its own: the test file lives in the probe's
// worker, which removes it even when the program is interrupted meanwhile. A question the
// file system does not answer in time fails, and so does every later one. The root is found
// in the run's session.
class PosixDetectFileSystem : public DetectFileSystem {
public:
    explicit PosixDetectFileSystem(ProbeSession& run) : run_(run) {}
    QString RootOf(const QString& directory) override;
    int CreateExclusive(const QString& path) override;
    bool WriteByte(int handle, char byte) override;
    bool Flush(int handle) override;
    bool Close(int handle) override;
    bool Remove(const QString& path) override;
    void SyncFileSystem(const QString& directory) override;
    std::int64_t FreeBytes(const QString& path) override;
    std::int64_t ClusterBytes(const QString& path) override;

private:
    ProbeSession& run_;
    FileSystemProbe probe_;
};

}  // namespace platform
