#pragma once
// Drives: a drive is a mounted file system, named by its mount point. The list of drives
// comes from /proc/self/mountinfo and touches none of them; only the drive in use is asked
// for its free space and allocation unit (statfs, in 64 bits). Every question to a file
// system goes through the run's probe session (fs_probe.h), so that one whose server has gone
// away (a stale network or FUSE mount) can neither hang the program nor keep it from ending.

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/fs_probe.h"

namespace platform {

struct Drive {
    QString MountPoint;  // "/" or "/home"; its root is the mount point with a trailing "/"
    QString Device;
    QString FileSystemType;
};

// Mounted file systems, pseudo file systems (proc, sysfs, cgroup, ...) and those mounted on
// /dev, /proc, /sys, /var/run and /var/lock left out.
std::vector<Drive> MountedDrives();
// The mount point of the file system that holds path ("" when none is found).
QString DriveOf(ProbeSession& run, const QString& path);
// The drive's root: its mount point with a trailing "/".
QString DriveRoot(const QString& mountPoint);
// Whether the directory at path can be listed: Readable, Unreadable (it cannot, at once),
// or Silent (its file system did not answer within the time limit).
enum class DirectoryAnswer { Readable, Unreadable, Silent };
DirectoryAnswer AskDirectory(ProbeSession& run, const QString& path);
// f_bavail * f_frsize of the file system holding path; -1 when it cannot be asked or does
// not answer within the time limit.
std::int64_t FreeBytes(ProbeSession& run, const QString& path);
// f_frsize (sectors per cluster * bytes per sector); -1 likewise.
std::int64_t ClusterBytes(ProbeSession& run, const QString& path);

}  // namespace platform
