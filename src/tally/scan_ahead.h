#pragma once
// Worker threads that read the directories of a walk ahead of it. The walk queues its
// directories in table order and takes them back, read, in the same order, so the table is
// filled on the walk's own thread exactly as if it read them itself. Directories change
// hands in batches: workers claim several at once and sleep only when none is left, and
// the walk's thread is woken when many are read or the workers run short, so thread
// switches are few per directory. A directory no worker has begun when the walk needs it
// is read on the walk's thread, which so reads a narrow tree (a chain) without handing
// anything over.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tally/directory_scan.h"

namespace tally {

// Every call is made on one thread, the walk's.
class ScanAhead {
public:
    // Starts up to `workers` threads; with none (0, or none could be started) the walk's
    // thread reads every directory.
    ScanAhead(int workers, Counting counting, DescriptorBudget& budget);
    // Stops the workers, in the middle of a directory too, waits for them to end, and
    // closes the descriptors of directories read and not taken.
    ~ScanAhead();
    ScanAhead(const ScanAhead&) = delete;
    ScanAhead& operator=(const ScanAhead&) = delete;

    // How many more directories can be queued now.
    std::size_t Room() const { return slots_.size() - (queued_ - taken_); }
    // Queues a directory to be read after those queued before it (see ReadDirectory); its
    // parent's descriptor must stay open until the walk has taken it back.
    void Queue(const DirectoryPlace& place);
    // The oldest queued directory (one must be queued), once read; read on this thread,
    // with poll as its stop poll, when no worker has begun it. While a worker reads it,
    // poll is called about every 10 ms; when it returns true the wait ends with nullptr.
    const DirectoryScan* WaitOldest(const std::function<bool()>& poll);
    // Forgets the oldest directory; the walk calls it once it has taken that one's results
    // (and its descriptor).
    void DropOldest();

private:
    struct Job {
        DirectoryPlace Place;
        std::string Name;  // the start directory's path
        DirectoryScan Scan;
        std::atomic<bool> Done{false};
    };

    Job& Slot(std::size_t sequence) { return slots_[sequence % slots_.size()]; }
    void Publish(std::unique_lock<std::mutex>& lock);
    void ReadHere(Job& job, const std::function<bool()>& poll);
    bool OldestDoneForWalk();
    void Work();

    const std::size_t workers_;  // asked for: some may not have started
    const Counting counting_;
    DescriptorBudget& budget_;
    std::vector<Job> slots_;  // a ring of jobs by sequence number
    // Sequence numbers; the walk's thread alone writes queued_ and taken_.
    std::size_t queued_ = 0;                // the next to be queued
    std::atomic<std::size_t> taken_{0};     // the oldest not yet dropped
    std::size_t published_ = 0;             // [claimed_, published_) may be claimed (mutex_)
    std::atomic<std::size_t> claimed_{0};   // the next to be claimed (written under mutex_)
    std::atomic<std::size_t> finished_{0};  // how many have been read
    int sleeping_ = 0;                      // workers waiting for jobs (mutex_)
    bool walkWaiting_ = false;              // the walk's thread waits for the oldest (mutex_)
    std::atomic<bool> stopping_{false};     // polled by the workers before each entry
    std::mutex mutex_;
    std::condition_variable jobsPublished_;
    std::condition_variable oldestRead_;
    platform::DirSearch search_;  // the walk's thread's
    std::vector<std::thread> threads_;
};

}  // namespace tally
