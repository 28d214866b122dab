#include "tally/wait_meter.h"

#include <sys/resource.h>

namespace tally {

namespace {

constexpr std::chrono::milliseconds kSpan{2};

struct ThreadUse {
    long CpuMicroseconds;
    long Sleeps;  // voluntary context switches
};

ThreadUse ThisThreadUse() {
    rusage use{};
    getrusage(RUSAGE_THREAD, &use);
    return {(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000000L + use.ru_utime.tv_usec +
                use.ru_stime.tv_usec,
            use.ru_nvcsw};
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
    looks_ = 0;
}

bool WaitMeter::Waited() {
    ++looks_;
    const auto now = std::chrono::steady_clock::now();
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(now - begun_);
    if (span < kSpan) return false;
    const ThreadUse use = ThisThreadUse();
    const bool waited = (use.CpuMicroseconds - cpuMicroseconds_) * 2 < span.count() &&
                        use.Sleeps - sleeps_ >= looks_;
    begun_ = now;
    cpuMicroseconds_ = use.CpuMicroseconds;
    sleeps_ = use.Sleeps;
    looks_ = 0;
    return waited;
}

}  // namespace tally
