#pragma once
// Drives: a drive is a mounted file system, named by its mount point. Free space and
// the allocation unit come from statvfs in 64 bits.

#include <QString>
#include <cstdint>
#include <vector>

namespace platform {

struct Drive {
    QString MountPoint;  // "/" or "/home"; its root is the mount point with a trailing "/"
    QString Device;
    QString FileSystemType;
};

// Mounted file systems, pseudo file systems (proc, sysfs, cgroup, ...) left out.
std::vector<Drive> MountedDrives();
// The mount point of the file system that holds path ("" when none is found).
QString DriveOf(const QString& path);
// The drive's root: its mount point with a trailing "/".
QString DriveRoot(const QString& mountPoint);
// f_bavail * f_frsize of the file system holding path; -1 when it cannot be asked.
std::int64_t FreeBytes(const QString& path);
// f_frsize (sectors per cluster * bytes per sector); -1 when it cannot be asked.
std::int64_t ClusterBytes(const QString& path);

}  // namespace platform
