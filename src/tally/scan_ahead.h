#pragma once
// Worker threads that read the directories of a walk ahead of it. A directory's
// subdirectories are handed over as its reading finds them, each opened below the
// descriptor of the directory that found it, so the workers spread over the tree from the
// first entries of the start directory on. Each worker takes the subdirectories of the
// directory it read last first (which keeps few directories open), in the order found (the
// table's), and, when it has none, the oldest of another's; it sleeps only when there is none at
// all, and whoever hands a directory over wakes a sleeping worker, never the walk's thread. The
// walk takes the directories back, read, in table order, and fills the table on its own thread
// exactly as if it read them itself; a directory no worker has begun when the walk needs it is read
// on the walk's thread, which so reads a narrow tree (a chain) without waiting for anyone.
// Each worker opens and closes directories in a descriptor table of its own (where /proc
// lets the others reach it): a directory handed over by another thread is opened again
// from that thread's table, once for a run of siblings, and a descriptor is closed by the
// thread whose table holds it.

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tally/directory_scan.h"
#include "tally/parent_descriptors.h"
#include "tally/wait_meter.h"

namespace tally {

struct OpenParent;

// What the workers are called (in top -H, ps -L and a debugger).
constexpr const char* kWorkerName = "qm-scan";

// Every call is made on one thread, the walk's.
class ScanAhead {
public:
    // Up to `workers` threads (kScanThreadsByWaiting: sized by waiting, WaitMeter), each started
    // once directories (or files of a large directory) wait with every worker started busy, so that
    // a small or narrow tree costs no thread starts; with none (0, or none could be started) the
    // walk's thread reads every directory, opening them through parents. What excludes leaves out
    // (nullptr: nothing) is not entered or not counted; it outlives the reading. Once more
    // than mostInHand directories are found ahead of the table (by workers, in directories
    // the walk has not taken yet), the workers wait until half are in the table (a
    // directory being read goes on handing over all it holds). What the walk's own thread
    // finds goes into the table next, and does not count. facts (nullptr: none) is what the
    // readings gather about the files; it outlives the reading.
    ScanAhead(int workers, Counting counting, ParentDescriptors& parents,
              const ExcludeRules* excludes, long mostInHand, const FactsRequest* facts = nullptr);
    // Stops the workers, in the middle of a directory too, waits for them to end, and
    // closes every descriptor of directories read and not taken.
    ~ScanAhead();
    ScanAhead(const ScanAhead&) = delete;
    ScanAhead& operator=(const ScanAhead&) = delete;

    // Sized by waiting: begins with at least threads workers allowed, and (slow) sharing the
    // files of every directory, as an earlier walk on the same file system ended.
    void Resume(int threads, bool slow);
    // The workers allowed now, and whether the threads have waited for the file system.
    int Threads() const { return static_cast<int>(limit_.load()); }
    bool Slow() const { return slow_.load(); }
    // Begins the walk at the start directory (record 0), whose path below the walk's start
    // is below ("" for the start itself; a share of a walk spread over processes).
    void Start(std::string_view path, std::string_view below = {});
    // The directory of the next record in table order, once read; read on this thread,
    // with poll as its stop poll, when no worker has begun it. While a worker reads it,
    // poll is called about every 10 ms; when it returns true the wait ends with nullptr.
    const DirectoryScan* WaitOldest(const std::function<bool()>& poll);
    // The walk has taken the oldest directory, record index; its subdirectories got records
    // (appended in the order of its scan) unless the table is at its deepest level. False
    // when there was no memory to queue them.
    [[nodiscard]] bool DropOldest(std::int32_t index, bool subdirectoriesHaveRecords);

private:
    struct Reading;
    struct Job;
    struct Pool;
    struct Closes;
    struct Reopened;
    class Handover;
    class Sharing;

    void WantWorker();
    void StartAnother();
    // The threads that read wait for the file system: more workers may start.
    void MoreWorkers(bool slow);
    void StartWorker();
    Job* Claim(std::size_t worker);
    Job* TakeNext(Pool& pool);
    Job* Steal(Pool& from, Pool& to);
    void Push(Pool& pool, Job* const* jobs, std::size_t n);
    void Unpool(Pool& pool, Job& job);
    const DirectoryScan* ScanOf(const Job& job);
    std::string_view NameOf(const Job& job) const;
    std::string_view BelowOf(const Job& job) const;
    void KeepTotalsOnly(Job& job);
    // closes: where a descriptor not kept goes (nullptr: closed at once).
    void ReadJob(Job& job, platform::DirSearch& search, Reopened& reopened, Pool& pool,
                 const std::function<bool()>& stopPoll, platform::BatchedCloses* closes = nullptr);
    void Work(std::size_t worker, std::size_t creatorTable);
    std::size_t ThisTable() const;
    int ParentFd(const Job& job, Reopened& reopened);
    void LetGoOf(Reopened& reopened);
    Closes& ClosesOf(std::size_t table);
    void LetGo(std::size_t table, int fd);
    void CloseLetGo(std::size_t table);
    bool DescribeShared();
    void QueueFromParents(Job& job, std::int32_t index, bool subdirectoriesHaveRecords);
    // A job for the subdirectory `name` of parent, excluded or not by the patterns.
    std::unique_ptr<Job> SubdirectoryJob(const Job& parent, std::string_view name) const;
    void Unref(OpenParent* parent);
    void Release(Job* job);

    const Counting counting_;
    const ExcludeRules* excludes_;  // nullptr or empty: nothing is left out
    const bool pathPatterns_;       // some of excludes_ need a directory's path
    const long mostInHand_;
    const FactsRequest* facts_;
    const std::size_t workers_;       // the most workers started
    const bool byWaiting_;            // workers_ is a bound, limit_ grows while threads wait
    std::atomic<std::size_t> limit_;  // the most workers started now
    std::atomic<bool> slow_{false};   // a thread waited for the file system twice running
    std::string startPath_;
    DirectoryScan totals_;  // the scan of a job read that kept only its totals
    ParentDescriptors& parents_;
    DescriptorBudget& budget_;
    std::deque<Job*> order_;  // the records from the oldest not taken on, in table order
    // Workers read in descriptor tables of their own, so that they do not wait for each
    // other at the kernel's lock of one table on every open and close.
    const bool ownTables_;
    std::vector<Pool> pools_;  // one per worker, and the walk thread's last
    // By descriptor table (a worker's, the walk's last): what others let go of in it, and
    // the thread whose table it is.
    std::vector<Closes> closes_;
    std::vector<pid_t> tableThreads_;
    std::vector<std::unique_ptr<platform::DirSearch>> searches_;  // by worker, once started
    bool joined_ = false;                                         // the workers have ended
    std::atomic<std::size_t> pending_{0};                         // entries in the pools
    std::atomic<int> sleeping_{0};                                // workers waiting for entries
    std::atomic<bool> stopping_{false};   // polled by the workers before each entry
    std::atomic<Job*> awaited_{nullptr};  // the job the walk's thread waits for
    std::atomic<long> inHand_{0};         // jobs found ahead of the table (see Job)
    std::atomic<bool> throttled_{false};  // workers wait for the walk to catch up
    int startCopy_ = -1;  // the start directory, for opening again what could not be kept
    std::mutex sleepMutex_;
    std::condition_variable jobsQueued_;
    std::condition_variable caughtUp_;
    std::mutex awaitMutex_;
    std::condition_variable awaitedRead_;
    // The readings of large directories whose files others may ask about.
    std::mutex sharedMutex_;
    struct SharedReading {
        StatBlocks* Blocks = nullptr;
        std::size_t Table = 0;  // the reader's descriptor table
    };
    std::vector<SharedReading> shared_;
    std::atomic<long> unclaimedBlocks_{0};
    std::unique_ptr<Sharing> sharing_;
    platform::DirSearch search_;  // the walk's thread's
    // Of the start directory's file system; the walk's thread's (the start is read there).
    platform::FileSystemTraits walkTraits_;
    WaitMeter walkMeter_;  // the walk's thread's, reading what no worker has begun
    std::unique_ptr<Reopened> walkReopened_;
    std::atomic<std::size_t> started_{0};  // workers started, or workers_ once none can be
    std::mutex threadsMutex_;              // held while a worker is started, and while joined
    std::vector<std::thread> threads_;
};

}  // namespace tally
