#include "tally/wait_meter.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace tally {

namespace {

constexpr std::chrono::milliseconds kSpan{2};

struct ThreadUse {
    long CpuMicroseconds;
    long Sleeps;                  // voluntary context switches
    long QueuedMicroseconds = 0;  // ready to run, waiting for a processor
};

// The time this thread has waited for a processor, from the scheduler's figures (the second
// of /proc/thread-self/schedstat, in ns); 0 where they cannot be read.
long QueuedMicroseconds() {
    const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[96];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return 0;
    text[n] = '\0';
    char* after = nullptr;
    std::strtoull(text, &after, 10);
    return static_cast<long>(std::strtoull(after, nullptr, 10) / 1000);
}

ThreadUse ThisThreadUse() {
    rusage use{};
    getrusage(RUSAGE_THREAD, &use);
    return {(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000000L + use.ru_utime.tv_usec +
                use.ru_stime.tv_usec,
            use.ru_nvcsw, QueuedMicroseconds()};
}

}  // namespace

WaitMeter::WaitMeter() {
    Restart();
}

void WaitMeter::Restart() {
    begun_ = std::chrono::steady_clock::now();
    const ThreadUse use = ThisThreadUse();
    cpuMicroseconds_ = use.CpuMicroseconds;
    sleeps_ = use.Sleeps;
    queuedMicroseconds_ = use.QueuedMicroseconds;
    looks_ = 0;
    lastWaited_ = false;
}

bool WaitMeter::Waited() {
    ++looks_;
    const auto now = std::chrono::steady_clock::now();
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(now - begun_);
    if (span < kSpan) return false;
    const ThreadUse use = ThisThreadUse();
    // Of the time it was not waiting for a processor (threads beyond the processors, or a busy
    // machine), the thread was on one less than half.
    const long ready = span.count() - (use.QueuedMicroseconds - queuedMicroseconds_);
    const bool waited =
        (use.CpuMicroseconds - cpuMicroseconds_) * 2 < ready && use.Sleeps - sleeps_ >= looks_;
    begun_ = now;
    cpuMicroseconds_ = use.CpuMicroseconds;
    sleeps_ = use.Sleeps;
    queuedMicroseconds_ = use.QueuedMicroseconds;
    looks_ = 0;
    waitedTwice_ = waited && lastWaited_;
    lastWaited_ = waited;
    return waited;
}

}  // namespace tally
