#include "tally/wait_meter.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/thread_descriptors.h"

namespace tally {

namespace {

constexpr std::chrono::milliseconds kSpan{2};

struct ThreadUse {
    long CpuMicroseconds;
    long Sleeps;                  // voluntary context switches
    long QueuedMicroseconds = 0;  // ready to run, waiting for a processor
};

// The time a thread has waited for a processor, from the scheduler's figures in its schedstat
// (open at fd; the second figure, in ns); 0 where they cannot be read. Read again from the
// start of the descriptor kept open: a lookup of the name in /proc each span would cost more
// than the span's work and hold threads behind each other.
long QueuedMicroseconds(int fd) {
    if (fd < 0) return 0;
    char text[96];
    const auto n = static_cast<ssize_t>(::syscall(SYS_pread64, fd, text, sizeof text - 1, 0));
    if (n <= 0) return 0;
    text[n] = '\0';
    char* after = nullptr;
    std::strtoull(text, &after, 10);
    return static_cast<long>(std::strtoull(after, nullptr, 10) / 1000);
}

ThreadUse ThisThreadUse(int schedstat) {
    rusage use{};
    getrusage(RUSAGE_THREAD, &use);
    return {(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000000L + use.ru_utime.tv_usec +
                use.ru_stime.tv_usec,
            use.ru_nvcsw, QueuedMicroseconds(schedstat)};
}

}  // namespace

// The raw calls: the same number may be open in the tables of several threads, which
// ThreadSanitizer would take for one descriptor.
WaitMeter::WaitMeter()
    : schedstat_(static_cast<int>(
          ::syscall(SYS_openat, AT_FDCWD, "/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC))) {}

WaitMeter::~WaitMeter() {
    if (schedstat_ >= 0) platform::CloseDescriptor(schedstat_);
}

void WaitMeter::Begin() {
    restartDue_ = false;
    begun_ = std::chrono::steady_clock::now();
    const ThreadUse use = ThisThreadUse(schedstat_);
    cpuMicroseconds_ = use.CpuMicroseconds;
    sleeps_ = use.Sleeps;
    queuedMicroseconds_ = use.QueuedMicroseconds;
    looks_ = 0;
    lastWaited_ = false;
}

bool WaitMeter::Waited() {
    if (restartDue_) {
        Begin();
        return false;
    }
    ++looks_;
    const auto now = std::chrono::steady_clock::now();
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(now - begun_);
    if (span < kSpan) return false;
    const ThreadUse use = ThisThreadUse(schedstat_);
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
