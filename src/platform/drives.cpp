#include "platform/drives.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string_view>
#include <type_traits>

namespace platform {

namespace {

// How long a file system may take to answer before it counts as not answering.
constexpr auto kAnswerWithin = std::chrono::seconds(2);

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
    if (!info.open(QIODevice::ReadOnly)) return mounts;
    for (const QByteArray& line : info.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 0 || dash + 2 >= fields.size()) continue;
        mounts.push_back(
            {QFile::decodeName(Unescaped(fields[4])), fields[dash + 1], fields[dash + 2]});
    }
    return mounts;
}

// Asks question in a child process and waits for its answer at most the time limit:
// nullopt when none came by then. A question that never returns leaves a child stuck in
// the kernel, not a thread of this process, which would keep the process from ending. The
// child makes system calls only (the rules for a child of a threaded process).
template <class Answer>
std::optional<Answer> AskedApart(Answer (*question)(const char*), const QByteArray& path) {
    static_assert(std::is_trivially_copyable_v<Answer>);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        const Answer answer = question(path.constData());
        const ssize_t written = ::write(pipeFds[1], &answer, sizeof answer);
        ::_exit(written == static_cast<ssize_t>(sizeof answer) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    Answer answer{};
    bool answered = false;
    if (child > 0) {
        pollfd ready{pipeFds[0], POLLIN, 0};
        const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(kAnswerWithin);
        answered =
            ::poll(&ready, 1, static_cast<int>(limit.count())) == 1 &&
            ::read(pipeFds[0], &answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
        if (!answered) ::kill(child, SIGKILL);
        // A child stuck in the kernel is reaped by whoever outlives it.
        if (answered) ::waitpid(child, nullptr, 0);
    }
    ::close(pipeFds[0]);
    if (!answered) return std::nullopt;
    return answer;
}

struct VolumeAnswer {
    bool Known;
    struct statvfs Volume;
};

VolumeAnswer AskVolume(const char* path) {
    VolumeAnswer a{};
    a.Known = ::statvfs(path, &a.Volume) == 0;
    return a;
}

std::optional<struct statvfs> Statvfs(const QString& path) {
    const std::optional<VolumeAnswer> a = AskedApart(AskVolume, QFile::encodeName(path));
    if (!a || !a->Known) return std::nullopt;
    return a->Volume;
}

struct RealPathAnswer {
    bool Known;
    char Path[PATH_MAX];
};

RealPathAnswer AskRealPath(const char* path) {
    RealPathAnswer a{};
    a.Known = ::realpath(path, a.Path) != nullptr;
    return a;
}

// The path with every link resolved, as far as the file systems answer; else the path.
QString Resolved(const QString& path) {
    const QByteArray name = QFile::encodeName(QDir::cleanPath(QDir(path).absolutePath()));
    const std::optional<RealPathAnswer> real = AskedApart(AskRealPath, name);
    return real && real->Known ? QFile::decodeName(real->Path) : QFile::decodeName(name);
}

// 1 when the directory can be listed, 0 when it cannot.
int AskListable(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    ::close(fd);
    return 1;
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

QString DriveOf(const QString& path) {
    if (path.isEmpty()) return {};
    const QString real = Resolved(path);
    QString best;
    for (const Mount& m : Mounts()) {
        const bool holds = m.Point == QLatin1String("/") || IsUnder(m.Point, real);
        if (holds && m.Point.size() >= best.size()) best = m.Point;
    }
    return best;
}

QString DriveRoot(const QString& mountPoint) {
    return mountPoint.endsWith(QLatin1Char('/')) ? mountPoint : mountPoint + QLatin1Char('/');
}

DirectoryAnswer AskDirectory(const QString& path) {
    const std::optional<int> listable = AskedApart(AskListable, QFile::encodeName(path));
    if (!listable) return DirectoryAnswer::Silent;
    return *listable ? DirectoryAnswer::Readable : DirectoryAnswer::Unreadable;
}

std::int64_t FreeBytes(const QString& path) {
    const std::optional<struct statvfs> st = Statvfs(path);
    if (!st) return -1;
    return static_cast<std::int64_t>(st->f_bavail) * static_cast<std::int64_t>(st->f_frsize);
}

std::int64_t ClusterBytes(const QString& path) {
    const std::optional<struct statvfs> st = Statvfs(path);
    return st ? static_cast<std::int64_t>(st->f_frsize) : -1;
}

}  // namespace platform
