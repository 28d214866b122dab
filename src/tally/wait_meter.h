#pragma once
// Whether a thread spends its time blocked in the file system (a network or FUSE file system
// that answers each request late) rather than on a processor: then more threads, each with
// a request of its own in flight, make the walk faster whatever the number of processors.

#include <chrono>

namespace tally {

// Asked from one thread, the one it measures, every few entries read.
class WaitMeter {
public:
    // Made on the thread it measures.
    WaitMeter();
    ~WaitMeter();
    WaitMeter(const WaitMeter&) = delete;
    WaitMeter& operator=(const WaitMeter&) = delete;
    // True at the end of a span of at least 2 ms in which the thread was on a processor
    // less than half the time it did not wait for one, and went to sleep by itself (as a
    // request to the file system does) at least once a look: waiting for the file system,
    // not for a processor of a busy machine or behind more threads than processors.
    bool Waited();
    // The last two spans, one after the other, were both of waiting: the file system is slow.
    // One alone is no proof: on a local disk a thread can be held a few ms once (by another
    // thread's lookup of the same name, by the lock of the address space while a thread
    // starts).
    bool WaitedTwice() const { return waitedTwice_; }
    // A new span begins with the next look: the thread waited for work of the walk's own, which
    // is no waiting for the file system. Asks nothing itself (it follows every such wait, and
    // on a file system the meter is not asked about, often with no look after it).
    void Restart() { restartDue_ = true; }

private:
    void Begin();

    const int schedstat_;  // the thread's /proc schedstat, open; -1 where it is not there
    std::chrono::steady_clock::time_point begun_;
    long cpuMicroseconds_ = 0;
    long sleeps_ = 0;
    long queuedMicroseconds_ = 0;
    long looks_ = 0;
    bool lastWaited_ = false;
    bool waitedTwice_ = false;
    bool restartDue_ = true;  // the span begins at the next look
};

}  // namespace tally
