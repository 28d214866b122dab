#include "platform/drives.h"

#include <sys/statvfs.h>

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <array>
#include <string_view>

namespace platform {

namespace {

// File systems that hold no files of the user's: kernel interfaces and mount helpers.
bool IsPseudoFileSystem(const QByteArray& type) {
    static constexpr std::array<std::string_view, 22> kPseudo = {
        "proc",       "sysfs",   "devpts",    "devtmpfs",  "cgroup",      "cgroup2",
        "securityfs", "debugfs", "tracefs",   "fusectl",   "configfs",    "bpf",
        "mqueue",     "pstore",  "autofs",    "hugetlbfs", "binfmt_misc", "efivarfs",
        "rpc_pipefs", "nsfs",    "selinuxfs", "rootfs",
    };
    const std::string_view t(type.constData(), static_cast<std::size_t>(type.size()));
    return std::find(kPseudo.begin(), kPseudo.end(), t) != kPseudo.end();
}

bool Statvfs(const QString& path, struct statvfs& st) {
    return ::statvfs(QFile::encodeName(path).constData(), &st) == 0;
}

}  // namespace

std::vector<Drive> MountedDrives() {
    std::vector<Drive> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || IsPseudoFileSystem(volume.fileSystemType())) continue;
        drives.push_back({volume.rootPath(), QString::fromLocal8Bit(volume.device()),
                          QString::fromLatin1(volume.fileSystemType())});
    }
    return drives;
}

QString DriveOf(const QString& path) {
    const QStorageInfo volume(path);
    return volume.isValid() ? volume.rootPath() : QString();
}

QString DriveRoot(const QString& mountPoint) {
    return mountPoint.endsWith(QLatin1Char('/')) ? mountPoint : mountPoint + QLatin1Char('/');
}

std::int64_t FreeBytes(const QString& path) {
    struct statvfs st {};
    if (!Statvfs(path, st)) return -1;
    return static_cast<std::int64_t>(st.f_bavail) * static_cast<std::int64_t>(st.f_frsize);
}

std::int64_t ClusterBytes(const QString& path) {
    struct statvfs st {};
    if (!Statvfs(path, st)) return -1;
    return static_cast<std::int64_t>(st.f_frsize);
}

}  // namespace platform
