/*
 * Lists the mounts that count as the user's drives and answers questions about paths: which mount
 * holds one, whether a folder opens, how much space there is. The mount table is read anew on each
 * call that needs it, so nothing is cached here. Questions put to a file system go through the
 * session's shared probe, where an empty optional means no answer came.
 */
#include "platform/drives.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/fs_probe.h"
#include "platform/name_text.h"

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

// The added slash keeps "/devices" from counting as under "/dev". For the folder "/" it would make
// "//", so DriveOf tests the root itself.
bool IsUnder(const QString& folder, const QString& path) {
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// Mounts on the system's own folders are no drives of the user's.
bool OnSystemFolder(const QString& mountPoint) {
    for (const char* folder : {"/dev", "/proc", "/sys", "/var/run", "/var/lock"})
        if (IsUnder(QLatin1String(folder), mountPoint)) return true;
    return false;
}

// A mountinfo field with its octal escapes (\040 for a blank, ...) turned back.
QByteArray Unescaped(const QByteArray& field) {
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash; otherwise it is copied as it stands. In
        // "a\040b" the digits give 32, a blank, and i moves from 1 to 4, then on to "b".
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += static_cast<char>(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

struct Mount {
    QString Point;
    QByteArray Type;
    QByteArray Source;
};

// Every mount, in the order the kernel lists them (a later one covers an earlier one).
std::vector<Mount> Mounts() {
    std::vector<Mount> mounts;
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    // Without the table the list is empty, so MountedDrives finds no drives and DriveOf returns an
    // empty string.
    if (!info.open(QIODevice::ReadOnly)) return mounts;
    for (const QByteArray& line : info.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        // The number of optional fields before the "-" varies, so type and source are counted from
        // it. The empty piece after the last newline is dropped here too.
        if (fields.size() < 5 || dash < 0 || dash + 2 >= fields.size()) continue;
        mounts.push_back({DecodedName(Unescaped(fields[4])), fields[dash + 1], fields[dash + 2]});
    }
    return mounts;
}

// The path with every link resolved, as far as the file systems answer; else the path.
QString Resolved(ProbeSession& run, const QString& path) {
    const QString absolute = AbsolutePath(path);
    const std::optional<QString> real = SharedProbe(run)->RealPath(absolute);
    return real && !real->isEmpty() ? *real : absolute;
}

}  // namespace

std::vector<Drive> MountedDrives() {
    std::vector<Drive> drives;
    for (const Mount& m : Mounts()) {
        if (IsPseudoFileSystem(m.Type) || OnSystemFolder(m.Point)) continue;
        drives.push_back({m.Point, QString::fromLocal8Bit(m.Source), QString::fromLatin1(m.Type)});
    }
    return drives;
}

QString DriveOf(ProbeSession& run, const QString& path) {
    if (path.isEmpty()) return {};
    const QString real = Resolved(run, path);
    QString best;
    for (const Mount& m : Mounts()) {
        const bool holds = m.Point == QLatin1String("/") || IsUnder(m.Point, real);
        // The longest matching mount point wins: "/home/a" belongs to "/home" rather than "/". On
        // equal length the later mount wins, as it covers the earlier one.
        if (holds && m.Point.size() >= best.size()) best = m.Point;
    }
    return best;
}

QString DriveRoot(const QString& mountPoint) {
    return mountPoint.endsWith(QLatin1Char('/')) ? mountPoint : mountPoint + QLatin1Char('/');
}

DirectoryAnswer AskDirectory(ProbeSession& run, const QString& path) {
    const std::optional<int> error = SharedProbe(run)->OpenDirectory(path);
    if (!error) return DirectoryAnswer::Silent;
    return *error == 0 ? DirectoryAnswer::Readable : DirectoryAnswer::Unreadable;
}

std::int64_t FreeBytes(ProbeSession& run, const QString& path) {
    const std::optional<FileSystemProbe::Space> space = SharedProbe(run)->SpaceOf(path);
    // -1 stands for both no answer and an error, which keeps a full disk's 0 distinct.
    return space && space->Error == 0 ? space->FreeBytes : -1;
}

std::int64_t ClusterBytes(ProbeSession& run, const QString& path) {
    const std::optional<FileSystemProbe::Space> space = SharedProbe(run)->SpaceOf(path);
    return space && space->Error == 0 ? space->ClusterBytes : -1;
}

}  // namespace platform
