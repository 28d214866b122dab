#pragma once
// Worker threads that read the directories of a walk ahead of it. The walk queues its
// directories in table order and takes them back, read, in the same order, so the table is
// filled on the walk's own thread exactly as if it read them itself.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tally/directory_scan.h"

namespace tally {

// Every call is made on one thread, the walk's.
class ScanAhead {
public:
    // Starts `workers` threads (at least one). Throws std::system_error when none can be
    // started.
    ScanAhead(int workers, SizeValue cluster);
    // Stops the workers, in the middle of a directory too, and waits for them to end.
    ~ScanAhead();
    ScanAhead(const ScanAhead&) = delete;
    ScanAhead& operator=(const ScanAhead&) = delete;

    // Queues a directory to be read after those queued before it (see ReadDirectory).
    void Queue(std::string path, bool start, std::uint64_t device);
    // How many directories are queued and not yet dropped.
    std::size_t Queued() const { return jobs_.size(); }
    // The path of the oldest queued directory.
    const std::string& OldestPath() const { return jobs_.front().Path; }
    // The oldest queued directory (one must be queued), once read. While it is being read,
    // idle() is called about every 10 ms; when it returns true the wait ends with nullptr.
    const DirectoryScan* WaitOldest(const std::function<bool()>& idle);
    // Forgets the oldest directory; the walk calls it once it has taken that one's results.
    void DropOldest();

private:
    struct Job {
        std::string Path;
        bool Start;
        std::uint64_t Device;
        DirectoryScan Scan;
        bool Done = false;
    };

    void Work();

    const SizeValue cluster_;
    std::mutex mutex_;
    std::condition_variable jobQueued_;
    std::condition_variable oldestDone_;
    std::deque<Job> jobs_;               // references stay valid while jobs are added and dropped
    std::size_t claimed_ = 0;            // jobs_[0 .. claimed_) are being read or done
    std::atomic<bool> stopping_{false};  // polled by the workers before each entry
    std::vector<std::thread> threads_;
};

}  // namespace tally
