#pragma once
// The file-system probe: the one way the program's own threads ask a file system that may
// not answer (a stale network mount, a FUSE file system whose server hangs). Each question
// goes to a worker process (probe_worker.h), one for the whole run (ProbeSession), and is
// answered within the time limit or not at all: a worker that has not answered by then is left
// behind (killed where it holds no test file) and reaped whenever it ends. While a worker stuck on
// a path lives, questions about that path or anything below it count as unanswered at once, so a
// dead mount costs the time limit once and not at every look.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/probe_protocol.h"

namespace platform {

// How long a file system may take to answer a question (for a listing: between two parts
// of it) before it counts as not answering.
constexpr std::chrono::milliseconds kProbeAnswerWithin{2000};

// What is at a path, links followed.
enum class PathAnswer { Directory, NotDirectory, Silent };

// A directory's subdirectories and symbolic links, unsorted, links not followed (whether a
// link leads to a directory is a question of its own): each name NUL-ended in Names,
// beginning at its entry of Starts (subdirectories) or Links.
struct Subdirectories {
    std::string Names;
    std::vector<std::uint32_t> Starts;
    std::vector<std::uint32_t> Links;
    // errno of the failed call: the directory could not be opened (nothing is listed), or
    // its reading failed part way (what was read before is listed). 0 when read whole.
    int Error = 0;
};

// One worker, asked one question after another; a question that goes unanswered ends it,
// and every later question of the session goes unanswered too. The worker ends with the
// session (or, when the program ends first, as soon as it sees the program gone).
class FileSystemProbe {
public:
    FileSystemProbe() = default;
    ~FileSystemProbe();
    FileSystemProbe(const FileSystemProbe&) = delete;
    FileSystemProbe& operator=(const FileSystemProbe&) = delete;

    // Each returns nullopt when no answer came within the time limit, else the errno of
    // the failed call (0 on success) with what was asked for.
    struct Status {
        int Error;
        std::uint32_t Mode;  // st_mode, links followed
    };
    [[nodiscard]] std::optional<Status> Stat(const QString& path);
    struct Space {
        int Error;
        std::int64_t FreeBytes;     // f_bavail * fragment size
        std::int64_t ClusterBytes;  // fragment size
    };
    [[nodiscard]] std::optional<Space> SpaceOf(const QString& path);
    [[nodiscard]] std::optional<int> OpenDirectory(const QString& path);
    // The path with every link resolved; empty when it cannot be resolved.
    [[nodiscard]] std::optional<QString> RealPath(const QString& path);
    [[nodiscard]] std::optional<Subdirectories> ListSubdirectories(const QString& path);

    // The test file of cluster size detection, one per session: created only where nothing
    // of that name is, never through a link, written, flushed, closed and removed by the
    // worker. Removed by the worker when the session ends without removing it, also when
    // the program is interrupted or killed, and never when another file has taken its name.
    [[nodiscard]] std::optional<int> CreateTestFile(const QString& path);
    [[nodiscard]] std::optional<int> WriteTestByte(char byte);
    [[nodiscard]] std::optional<int> FlushTestFile();
    [[nodiscard]] std::optional<int> CloseTestFile();
    [[nodiscard]] std::optional<int> RemoveTestFile(const QString& path);
    [[nodiscard]] std::optional<int> SyncFileSystem(const QString& directory);

    // Whether a question of the session went unanswered.
    bool Silent() const { return silent_; }

private:
    struct Answer {
        probe::Reply Head;
        std::string Payload;  // of every reply of a listing
    };
    std::optional<Answer> Ask(probe::Question question, const QString& path, int argument = 0);
    std::optional<int> AskError(probe::Question question, const QString& path, int argument = 0);
    bool Start();
    bool ReadReply(probe::Reply& head, std::string& payload);
    void GiveUp();
    void LeaveBehind();
    void End();

    int pid_ = -1;
    int channel_ = -1;  // to the worker and back
    bool silent_ = false;
    bool holdsTestFile_ = false;
    QString asking_;    // the path of the question being asked, absolute
    QString testFile_;  // the test file's path, once asked for
};

// The run's probe session, made by each program's main() (a test makes its own) and handed
// down to what asks the file systems; shared by every part of the program and every thread:
// its worker is started at the first question and serves all of them, one at a time; after a
// question goes unanswered, the next question starts a new one. Its healthy worker ends with
// it; one stuck in a file system was already left behind.
class ProbeSession {
public:
    ProbeSession() = default;
    ProbeSession(const ProbeSession&) = delete;
    ProbeSession& operator=(const ProbeSession&) = delete;

private:
    friend class SharedProbe;
    std::mutex lock_;
    std::unique_ptr<FileSystemProbe> probe_;
};

// Holds the run's session for as long as it lives: ask through a temporary,
// SharedProbe(session)->Stat(path).
class SharedProbe {
public:
    explicit SharedProbe(ProbeSession& run);
    FileSystemProbe* operator->() const { return probe_; }

private:
    std::unique_lock<std::mutex> lock_;
    FileSystemProbe* probe_;
};

// What is at path, asked in the run's session.
PathAnswer AskPathKind(ProbeSession& run, const QString& path);

// The workers left behind that have not ended yet (for tests).
std::vector<int> ProbeWorkersLeftBehind();

}  // namespace platform
