#include "platform/fs_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <tuple>

#include "platform/name_text.h"
#include "platform/probe_worker.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Workers left behind, each with the path it was stuck on, until each is reaped.
class LeftBehind {
public:
    void Add(pid_t pid, const QString& path) {
        std::lock_guard lock(mutex_);
        stuck_.push_back({pid, path});
    }
    void Remove(pid_t pid) {
        std::lock_guard lock(mutex_);
        std::erase_if(stuck_, [pid](const Stuck& s) { return s.Pid == pid; });
    }
    // Whether a worker is stuck on path or on a directory above it.
    bool Covers(const QString& path) {
        std::lock_guard lock(mutex_);
        return std::any_of(stuck_.begin(), stuck_.end(), [&](const Stuck& s) {
            return path == s.Path || s.Path == QLatin1String("/") ||
                   path.startsWith(s.Path + QLatin1Char('/'));
        });
    }
    std::vector<int> Pids() {
        std::lock_guard lock(mutex_);
        std::vector<int> pids;
        for (const Stuck& s : stuck_) pids.push_back(s.Pid);
        return pids;
    }

private:
    struct Stuck {
        pid_t Pid;
        QString Path;
    };
    std::mutex mutex_;
    std::vector<Stuck> stuck_;
};

// Of the whole process and never destroyed: a reaper thread waits for a worker that may be
// stuck in the file system for good, so it can be neither joined nor outlived by anything
// main() owns, and it may still use this while the program ends.
LeftBehind& Behind() {
    static auto* behind = new LeftBehind;
    return *behind;
}

// Reaps pid whenever it ends, on a thread of its own that waits for nothing else (a
// thread blocked in waitpid does not keep the program from ending).
void ReapLater(pid_t pid, const QString& path) {
    Behind().Add(pid, path);
    try {
        std::thread([pid] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            Behind().Remove(pid);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the worker stays listed, and a zombie once it ends.
    }
}

// Whether pid ended within the time limit; it is then reaped.
bool ReapedInTime(pid_t pid) {
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) return false;
    pollfd ended{pidfd, POLLIN, 0};
    const int limit = static_cast<int>(kProbeAnswerWithin.count());
    int ready;
    do {
        ready = ::poll(&ended, 1, limit);
    } while (ready < 0 && errno == EINTR);
    ::close(pidfd);
    return ready == 1 && ::waitpid(pid, nullptr, WNOHANG) == pid;
}

int Remaining(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

// Reads n bytes by the deadline; false when they did not come (or the worker ended).
bool ReadBy(int fd, void* data, std::size_t n, Clock::time_point deadline) {
    char* p = static_cast<char*>(data);
    while (n > 0) {
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, Remaining(deadline));
        if (polled < 0 && errno == EINTR) continue;
        if (polled != 1) return false;
        const ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

// Holds the calling thread to the processor it runs on; false when that cannot be done.
bool PinToThisProcessor() {
    const int processor = ::sched_getcpu();
    if (processor < 0) return false;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    return ::sched_setaffinity(0, sizeof one, &one) == 0;
}

}  // namespace

FileSystemProbe::~FileSystemProbe() {
    End();
}

bool FileSystemProbe::Start() {
    int channel[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) return false;
    // The worker starts on this thread's processor, which is free as soon as the first
    // question waits for it: a new process put on another may wait there for milliseconds
    // on a busy machine. Both go back to every processor they may use at once.
    cpu_set_t usable;
    const bool pinned = ::sched_getaffinity(0, sizeof usable, &usable) == 0 && PinToThisProcessor();
    const pid_t pid = ::fork();
    if (pinned) std::ignore = ::sched_setaffinity(0, sizeof usable, &usable);
    if (pid == 0) probe::RunWorker(channel[1]);
    ::close(channel[1]);
    if (pid < 0) {
        ::close(channel[0]);
        return false;
    }
    pid_ = pid;
    channel_ = channel[0];
    return true;
}

bool FileSystemProbe::ReadReply(probe::Reply& head, std::string& payload) {
    const Clock::time_point deadline = Clock::now() + kProbeAnswerWithin;
    if (!ReadBy(channel_, &head, sizeof head, deadline) ||
        head.PayloadLength > probe::kMostPayload) {
        return false;
    }
    const std::size_t at = payload.size();
    payload.resize(at + head.PayloadLength);
    return ReadBy(channel_, payload.data() + at, head.PayloadLength, deadline);
}

std::optional<FileSystemProbe::Answer> FileSystemProbe::Ask(probe::Question question,
                                                            const QString& path, int argument) {
    const QByteArray name = EncodedName(path);
    if (silent_ || Behind().Covers(AbsolutePath(path))) return std::nullopt;
    if (name.size() > static_cast<qsizetype>(probe::kMostPath) || name.contains('\0')) {
        return Answer{{ENAMETOOLONG, 0, 0, 0, {}}, {}};
    }
    if (pid_ < 0 && !Start()) return Answer{{EAGAIN, 0, 0, 0, {}}, {}};
    asking_ = AbsolutePath(path);
    const probe::Request request{question, argument, static_cast<std::uint32_t>(name.size())};
    QByteArray message(reinterpret_cast<const char*>(&request), sizeof request);
    message += name;
    Answer answer{};
    bool answered =
        probe::WriteAll(channel_, message.constData(), static_cast<std::size_t>(message.size()));
    while (answered && (answered = ReadReply(answer.Head, answer.Payload)) && answer.Head.More) {
    }
    if (!answered) {
        GiveUp();
        return std::nullopt;
    }
    return answer;
}

std::optional<int> FileSystemProbe::AskError(probe::Question question, const QString& path,
                                             int argument) {
    const std::optional<Answer> answer = Ask(question, path, argument);
    if (!answer) return std::nullopt;
    return answer->Head.Error;
}

// The worker is stuck in the file system: it is left to end when the file system answers
// (or dies), killed first where that loses nothing. A worker that holds the test file is
// not killed, so that it removes the file once it can.
void FileSystemProbe::GiveUp() {
    silent_ = true;
    if (pid_ >= 0) LeaveBehind();
}

void FileSystemProbe::LeaveBehind() {
    if (!holdsTestFile_) ::kill(pid_, SIGKILL);
    ::close(channel_);
    ReapLater(pid_, asking_);
    pid_ = -1;
}

void FileSystemProbe::End() {
    if (pid_ < 0) return;
    ::shutdown(channel_, SHUT_WR);  // the worker ends when it reads the end of its questions
    if (!ReapedInTime(pid_)) {
        LeaveBehind();
        return;
    }
    ::close(channel_);
    pid_ = -1;
}

std::optional<FileSystemProbe::Status> FileSystemProbe::Stat(const QString& path) {
    const std::optional<Answer> a = Ask(probe::Question::Stat, path);
    if (!a) return std::nullopt;
    return Status{a->Head.Error, static_cast<std::uint32_t>(a->Head.Values[0])};
}

std::optional<FileSystemProbe::Space> FileSystemProbe::SpaceOf(const QString& path) {
    const std::optional<Answer> a = Ask(probe::Question::Space, path);
    if (!a) return std::nullopt;
    const std::int64_t unit = a->Head.Values[1];
    return Space{a->Head.Error, a->Head.Values[0] * unit, unit};
}

std::optional<int> FileSystemProbe::OpenDirectory(const QString& path) {
    return AskError(probe::Question::OpenDirectory, path);
}

std::optional<QString> FileSystemProbe::RealPath(const QString& path) {
    const std::optional<Answer> a = Ask(probe::Question::RealPath, path);
    if (!a) return std::nullopt;
    if (a->Head.Error != 0) return QString();
    return NameText(a->Payload);
}

std::optional<Subdirectories> FileSystemProbe::ListSubdirectories(const QString& path) {
    std::optional<Answer> a = Ask(probe::Question::ListSubdirectories, path);
    if (!a) return std::nullopt;
    Subdirectories list;
    list.Error = a->Head.Error;
    list.Names = std::move(a->Payload);
    // Each entry is its kind, then its NUL-ended name.
    for (std::size_t at = 0; at + 1 < list.Names.size(); at = list.Names.find('\0', at) + 1) {
        const auto name = static_cast<std::uint32_t>(at + 1);
        (list.Names[at] == probe::kListedLink ? list.Links : list.Starts).push_back(name);
    }
    return list;
}

std::optional<int> FileSystemProbe::CreateTestFile(const QString& path) {
    // Counted as held from the moment it is asked for: a worker stuck while creating it
    // may have made it.
    holdsTestFile_ = true;
    testFile_ = path;
    const std::optional<int> error = AskError(probe::Question::CreateFile, path);
    if (error && *error != 0) holdsTestFile_ = false;
    return error;
}

std::optional<int> FileSystemProbe::WriteTestByte(char byte) {
    return AskError(probe::Question::WriteByte, testFile_, byte);
}

std::optional<int> FileSystemProbe::FlushTestFile() {
    return AskError(probe::Question::FlushFile, testFile_);
}

std::optional<int> FileSystemProbe::CloseTestFile() {
    return AskError(probe::Question::CloseFile, testFile_);
}

std::optional<int> FileSystemProbe::RemoveTestFile(const QString& path) {
    const std::optional<int> error = AskError(probe::Question::RemoveFile, path);
    if (error == 0) holdsTestFile_ = false;
    return error;
}

std::optional<int> FileSystemProbe::SyncFileSystem(const QString& directory) {
    return AskError(probe::Question::SyncFileSystem, directory);
}

SharedProbe::SharedProbe(ProbeSession& run) : lock_(run.lock_) {
    std::unique_ptr<FileSystemProbe>& probe = run.probe_;
    if (!probe || probe->Silent()) probe = std::make_unique<FileSystemProbe>();
    probe_ = probe.get();
}

PathAnswer AskPathKind(ProbeSession& run, const QString& path) {
    const std::optional<FileSystemProbe::Status> st = SharedProbe(run)->Stat(path);
    if (!st) return PathAnswer::Silent;
    return st->Error == 0 && S_ISDIR(st->Mode) ? PathAnswer::Directory : PathAnswer::NotDirectory;
}

std::vector<int> ProbeWorkersLeftBehind() {
    return Behind().Pids();
}

}  // namespace platform
