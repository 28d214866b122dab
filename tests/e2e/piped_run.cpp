/*
 * Starts the program with posix_spawn and collects its two output streams under one deadline.
 * RunPiped makes the pipes, closes its own write ends after the spawn and lets ReadToEnd drain
 * both; only then does WaitBy collect the exit status. Reading comes first because a program that
 * fills a pipe nobody empties would block and never exit. A pipe ends only when its last write end
 * is closed, so a write end kept open here would make every run time out.
 */
#include "piped_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <vector>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Owned copies of strings as the char* array that exec takes.
class CStrings {
public:
    // The pointers are taken in a second loop, once owned_ has stopped growing, and stay valid as
    // long as this object lives. exec finds the end of the array by the closing null.
    explicit CStrings(const QStringList& items) {
        for (const QString& item : items) owned_.push_back(QFile::encodeName(item));
        for (QByteArray& item : owned_) pointers_.push_back(item.data());
        pointers_.push_back(nullptr);
    }
    char** Get() { return pointers_.data(); }

private:
    std::vector<QByteArray> owned_;
    std::vector<char*> pointers_;
};

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative: poll would take a negative timeout as "wait without limit".
    return left > 0 ? static_cast<int>(left) : 0;
}

// Reads both pipes until each ends or the deadline passes; true when both ended.
bool ReadToEnd(int out, int err, QByteArray& outText, QByteArray& errText,
               Clock::time_point deadline) {
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    QByteArray* texts[2] = {&outText, &errText};
    int open = 2;
    while (open > 0) {
        const int ready = ::poll(fds, 2, MillisecondsLeft(deadline));
        if (ready == 0) return false;
        // An interrupted poll is repeated with the time that then remains, not with the full
        // limit.
        if (ready < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, n);
            } else {
                // poll skips an entry whose descriptor is negative, so the ended pipe no longer
                // wakes the loop while the other is still read. A failed read counts as an end
                // too.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    return true;
}

// waitpid has no timeout, so it is asked every 5 ms. It is asked before the clock is looked at, so
// a program that has already exited is collected even with no time left.
bool WaitBy(pid_t pid, int& status, Clock::time_point deadline) {
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        if (done < 0 || MillisecondsLeft(deadline) == 0) return false;
        ::usleep(5000);
    }
}

}  // namespace

PipedRun RunPiped(const QStringList& arguments, std::chrono::milliseconds limit,
                  const QProcessEnvironment& environment) {
    PipedRun run;
    int out[2];
    int err[2];
    // O_CLOEXEC keeps these descriptors out of the program; the copies that dup2 makes on 1 and 2
    // do not carry the flag and stay open.
    if (::pipe2(out, O_CLOEXEC) != 0) return run;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    const QString program = QStringLiteral(QM_BUILD_DIR "/quillmere");
    CStrings argv(QStringList{program} + arguments);
    CStrings envp(environment.toStringList());
    const Clock::time_point start = Clock::now();
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, QFile::encodeName(program).constData(), &actions,
                                      nullptr, argv.Get(), envp.Get());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned == 0) {
        const Clock::time_point deadline = start + limit;
        QByteArray outText;
        QByteArray errText;
        const bool ended = ReadToEnd(out[0], err[0], outText, errText, deadline);
        // Taken before the wait for the exit; after a timeout it is about the limit.
        run.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
        int status = 0;
        run.Ended = ended && WaitBy(pid, status, deadline);
        // A program stuck in the kernel may not even end when killed: it is then left.
        if (!run.Ended) {
            ::kill(pid, SIGKILL);
            // A fresh five seconds, as the run's own deadline may be used up. A program that had
            // exited while a child held a pipe open is collected here with its real exit code,
            // though Ended stays false.
            WaitBy(pid, status, Clock::now() + std::chrono::seconds(5));
        }
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.Out = QString::fromUtf8(outText);
        run.Err = QString::fromUtf8(errText);
    }
    ::close(out[0]);
    ::close(err[0]);
    return run;
}

}  // namespace e2e
