#include "tally/scan_ahead.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include "platform/thread_descriptors.h"
#include "tally/scan_pool.h"
#include "tally/stat_blocks.h"
#include "tally/tree_walk.h"

namespace tally {

namespace {
constexpr auto kPollInterval = std::chrono::milliseconds(10);
// The most directories a worker takes from another's pool at once, and how many handed over
// at once call for one more worker.
constexpr std::size_t kMostStolen = 64;
constexpr std::size_t kWakeEvery = 8;
constexpr std::uint8_t kQueued = 0;
constexpr std::uint8_t kClaimed = 1;
constexpr std::uint8_t kDone = 2;
}  // namespace

// An open directory whose subdirectories were handed over: open while one of them is
// still to be read, and while its own reading goes on.
struct OpenParent {
    int Fd;
    std::atomic<int> Refs;
    std::size_t Table;  // the descriptor table Fd is in (see ScanAhead::ThisTable)
    platform::FileSystemTraits Traits;
};

namespace {
// The descriptor table of a worker: the index of the worker whose table it is. The walk's
// thread keeps kWalkTable, which stands for the process's table. Of the thread, as the
// table it stands for is: a worker that unshares its table has it for the rest of its life,
// and the code that opens and closes parents runs on the walk's thread and the workers'
// alike, so it asks the thread it runs on.
constexpr std::size_t kWalkTable = static_cast<std::size_t>(-1);
thread_local std::size_t threadTable = kWalkTable;
}  // namespace

// A parent open in another thread's descriptor table, held, and opened again in this
// thread's.
struct ScanAhead::Reopened {
    OpenParent* Foreign = nullptr;
    OpenParent* Local = nullptr;
};

// Descriptors of one table that other threads let go of, for its own thread to close.
struct ScanAhead::Closes {
    std::mutex Mutex;
    std::vector<int> Fds;
    std::atomic<bool> Waiting{false};
};

// What the reading of a directory leaves beyond its own totals: kept only for a directory
// with subdirectories, files of several links or a descriptor kept.
struct ScanAhead::Reading {
    DirectoryScan Scan;
    std::vector<Job*> Children;  // the subdirectories handed over, in scan order
};

// A directory of the walk, from when it is found until the walk has taken it. Kept small:
// a wide tree has many waiting.
struct ScanAhead::Job {
    OpenParent* Parent = nullptr;  // opened below it, held until read
    // The on-disk name; when path patterns need it, its path below the start instead (the
    // name is the last part). The start directory's path below the walk's start.
    std::string Path;
    std::unique_ptr<Reading> Read;  // written by the reader before Done; see Reading
    int ParentFd = -1;              // else opened below this descriptor of the walk's parents
    std::int32_t OwnFiles = 0;      // once read without a Reading kept, its totals
    SizeValue OwnSize;
    std::int16_t Level = 1;
    bool Start = false;
    bool Excluded = false;    // left out by a pattern: not opened
    bool HandedOver = false;  // Read->Children hold the subdirectories
    bool Unreadable = false;
    // Read by a worker, its subdirectories handed over count as found ahead of the table
    // until the walk takes it; the walk's thread reads the directory the table needs next.
    bool ChildrenAhead = false;
    ScanEnd End = ScanEnd::Complete;
    std::atomic<std::uint8_t> State{kQueued};
    std::atomic<int> Holders{1};  // the tree (order_ or a parent's Children), and a pool
};

struct ScanAhead::Pool {
    std::mutex Mutex;
    ScanPool<Job> Jobs;
};

// Makes a job of every subdirectory found while its directory is read, opened later below
// that directory's descriptor, which stays open for them. The descriptor counts against the
// budget; when it is spent, nothing is handed over and the walk opens them again itself.
class ScanAhead::Handover : public SubdirectoryHandover {
public:
    Handover(ScanAhead& ahead, Job& job, Pool& pool, const platform::DirSearch& search)
        : ahead_(ahead), job_(job), pool_(pool), search_(search) {}
    Handover(const Handover&) = delete;
    Handover& operator=(const Handover&) = delete;
    // Hands over what waits, and lets go of the descriptor for the reading; the
    // subdirectories still hold it.
    ~Handover() {
        Flush();
        if (open_) ahead_.Unref(open_);
    }

    void Found(int dirFd, std::string_view name) override {
        if (!open_ && !Open(dirFd)) return;
        std::unique_ptr<Job> child = ahead_.SubdirectoryJob(job_, name);
        job_.Read->Children.push_back(child.get());
        child->Parent = open_;
        waiting_[waitingCount_++] = child.release();
        if (waitingCount_ >= flushAt_) Flush();
    }
    bool KeepsDescriptor() const override { return open_ != nullptr; }

private:
    bool Open(int dirFd) {
        if (refused_ || !ahead_.budget_.Take()) {
            refused_ = true;
            return false;
        }
        if (job_.Start) ahead_.startCopy_ = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
        open_ = new OpenParent{dirFd, 1, ahead_.ThisTable(), search_.Traits()};
        job_.HandedOver = true;
        const std::lock_guard lock(pool_.Mutex);
        pool_.Jobs.BeginGroup();
        return true;
    }

    // The subdirectories found go to the pool in runs, each twice the last up to a
    // batch that others take at once: the first at once, and few takes of the pool's lock
    // by its reader while others take from it.
    void Flush() {
        // Their holds on the descriptor, and their count ahead of the table, taken at once:
        // both are shared with other threads.
        if (waitingCount_ > 0) {
            open_->Refs.fetch_add(static_cast<int>(waitingCount_), std::memory_order_relaxed);
            if (job_.ChildrenAhead)
                ahead_.inHand_.fetch_add(static_cast<long>(waitingCount_),
                                         std::memory_order_relaxed);
        }
        ahead_.Push(pool_, waiting_, waitingCount_);
        waitingCount_ = 0;
        flushAt_ = std::min(flushAt_ * 2, kMostStolen);
    }

    ScanAhead& ahead_;
    Job& job_;
    Pool& pool_;
    const platform::DirSearch& search_;
    OpenParent* open_ = nullptr;
    bool refused_ = false;
    Job* waiting_[kMostStolen];  // found, not yet in the pool
    std::size_t waitingCount_ = 0;
    std::size_t flushAt_ = 1;
};

// Lets the workers ask about the files of large directories that any of the readers reads.
class ScanAhead::Sharing : public FileStatSharing {
public:
    explicit Sharing(ScanAhead& ahead) : ahead_(ahead) {}
    std::atomic<long>& UnclaimedBlocks() override { return ahead_.unclaimedBlocks_; }
    void Enter(StatBlocks& blocks) override {
        const std::lock_guard lock(ahead_.sharedMutex_);
        ahead_.shared_.push_back({&blocks, ahead_.ThisTable()});
    }
    void Shared() override { ahead_.WantWorker(); }
    bool Slow() const override { return ahead_.slow_.load(std::memory_order_relaxed); }
    void Leave(StatBlocks& blocks) override {
        const std::lock_guard lock(ahead_.sharedMutex_);
        std::erase_if(ahead_.shared_,
                      [&blocks](const SharedReading& s) { return s.Blocks == &blocks; });
    }

private:
    ScanAhead& ahead_;
};

ScanAhead::ScanAhead(int workers, Counting counting, ParentDescriptors& parents,
                     const ExcludeRules* excludes, long mostInHand, const FactsRequest* facts)
    : counting_(counting),
      excludes_(excludes && !excludes->Empty() ? excludes : nullptr),
      pathPatterns_(excludes_ && excludes_->HasPathPatterns()),
      mostInHand_(mostInHand),
      facts_(facts),
      workers_(static_cast<std::size_t>(workers < 0 ? kMostScanThreadsByWaiting : workers)),
      byWaiting_(workers < 0),
      limit_(static_cast<std::size_t>(
          std::min(kMostScanThreadsByWaiting, workers == kScanThreadsByWaiting
                                                  ? DefaultScanThreads()
                                                  : (workers < 0 ? -2 - workers : workers)))),
      parents_(parents),
      budget_(parents.Budget()),
      ownTables_(workers_ > 0 && platform::OtherThreadsDescriptorsReachable()),
      pools_(workers_ + 1),
      closes_(workers_ + 1),
      tableThreads_(workers_ + 1, platform::ThisThread()),
      searches_(workers_),
      sharing_(std::make_unique<Sharing>(*this)),
      walkReopened_(std::make_unique<Reopened>()) {
    threads_.reserve(workers_);
}

ScanAhead::~ScanAhead() {
    {
        const std::lock_guard lock(sleepMutex_);
        stopping_ = true;
    }
    jobsQueued_.notify_all();
    caughtUp_.notify_all();
    {
        const std::lock_guard lock(threadsMutex_);  // no worker is started after this
        for (std::thread& t : threads_) t.join();
    }
    joined_ = true;  // the workers' tables have gone with them, and their descriptors
    LetGoOf(*walkReopened_);
    for (Pool& pool : pools_) {
        pool.Jobs.ForEach([this](Job* job) { Release(job); });
    }
    std::vector<Job*> tree(order_.begin(), order_.end());
    while (!tree.empty()) {
        Job* job = tree.back();
        tree.pop_back();
        if (job->Read) {
            tree.insert(tree.end(), job->Read->Children.begin(), job->Read->Children.end());
            job->Read->Children.clear();
        }
        Release(job);
    }
    if (startCopy_ >= 0) platform::CloseDescriptor(startCopy_);
    CloseLetGo(workers_);
}

void ScanAhead::Resume(int threads, bool slow) {
    if (!byWaiting_) return;
    limit_ = std::max(limit_.load(), std::min(workers_, static_cast<std::size_t>(threads)));
    if (slow) slow_ = true;
}

void ScanAhead::Start(std::string_view path, std::string_view below) {
    auto job = std::make_unique<Job>();
    job->Start = true;
    startPath_ = path;
    if (pathPatterns_) job->Path = below;
    order_.push_back(job.release());
}

const DirectoryScan* ScanAhead::WaitOldest(const std::function<bool()>& poll) {
    CloseLetGo(workers_);
    Job& job = *order_.front();
    if (job.State.load(std::memory_order_acquire) == kDone) return ScanOf(job);
    std::uint8_t queued = kQueued;
    if (job.State.compare_exchange_strong(queued, kClaimed)) {
        Unpool(pools_.back(), job);
        if (!byWaiting_) {
            ReadJob(job, search_, *walkReopened_, pools_.back(), poll);
            return ScanOf(job);
        }
        const std::function<bool()> measured = [this, &poll] {
            if (!search_.Traits().NeverWaits && walkMeter_.Waited())
                MoreWorkers(walkMeter_.WaitedTwice());
            return poll();
        };
        ReadJob(job, search_, *walkReopened_, pools_.back(), measured);
        return ScanOf(job);
    }
    std::unique_lock lock(awaitMutex_);
    awaited_ = &job;
    while (job.State.load() != kDone) {
        if (awaitedRead_.wait_for(lock, kPollInterval) == std::cv_status::no_timeout) continue;
        lock.unlock();
        const bool stop = poll();
        lock.lock();
        if (stop) break;
    }
    awaited_ = nullptr;
    // The time this thread waited for a worker is no waiting for the file system.
    if (byWaiting_) walkMeter_.Restart();
    return job.State.load() == kDone ? ScanOf(job) : nullptr;
}

// The scan of a job read: its Reading's, or one made of its totals.
const DirectoryScan* ScanAhead::ScanOf(const Job& job) {
    if (job.Read) return &job.Read->Scan;
    totals_.Clear();
    totals_.End = job.End;
    totals_.OwnFiles = job.OwnFiles;
    totals_.OwnSize = job.OwnSize;
    totals_.Unreadable = job.Unreadable;
    return &totals_;
}

bool ScanAhead::DropOldest(std::int32_t index, bool subdirectoriesHaveRecords) {
    Job* job = order_.front();
    order_.pop_front();
    bool queued = true;
    long ahead = 0;  // the jobs that leave the count of those ahead of the table
    try {
        if (job->HandedOver) {
            if (job->Start) parents_.Keep(index, std::exchange(startCopy_, -1), true);
            std::vector<Job*>& children = job->Read->Children;
            order_.insert(order_.end(), children.begin(), children.end());
            if (job->ChildrenAhead) ahead = static_cast<long>(children.size());
            children.clear();
        } else if (job->Read) {
            QueueFromParents(*job, index, subdirectoriesHaveRecords);
        }
    } catch (const std::bad_alloc&) {
        queued = false;
    }
    if (ahead > 0 && inHand_.fetch_sub(ahead) - ahead <= mostInHand_ / 2 && throttled_.load()) {
        const std::lock_guard lock(sleepMutex_);
        throttled_ = false;
        caughtUp_.notify_all();
    }
    Release(job);
    return queued;
}

// The subdirectories of a directory that handed none over, to be read on the walk's
// thread below a descriptor of the walk's parents (kept, or opened again).
void ScanAhead::QueueFromParents(Job& job, std::int32_t index, bool subdirectoriesHaveRecords) {
    DirectoryScan& scan = job.Read->Scan;
    parents_.Keep(index, std::exchange(scan.Descriptor, -1), subdirectoriesHaveRecords);
    if (!subdirectoriesHaveRecords) return;
    const int fd = parents_.Of(index);
    for (std::size_t k = 0; k < scan.Subdirectories(); ++k) {
        std::unique_ptr<Job> child = SubdirectoryJob(job, scan.Subdirectory(k));
        child->ParentFd = fd;
        order_.push_back(child.get());
        child.release();
    }
}

std::unique_ptr<ScanAhead::Job> ScanAhead::SubdirectoryJob(const Job& parent,
                                                           std::string_view name) const {
    auto child = std::make_unique<Job>();
    child->Level = static_cast<std::int16_t>(parent.Level + 1);
    if (excludes_) child->Excluded = excludes_->Excludes(name, BelowOf(parent));
    if (!pathPatterns_ || child->Excluded) {
        child->Path = name;
    } else {
        child->Path = parent.Path;
        if (!child->Path.empty()) child->Path += '/';
        child->Path += name;
    }
    return child;
}

std::string_view ScanAhead::NameOf(const Job& job) const {
    if (job.Start) return startPath_;
    const std::string_view path = job.Path;
    return pathPatterns_ && !job.Excluded ? path.substr(path.rfind('/') + 1) : path;
}

std::string_view ScanAhead::BelowOf(const Job& job) const {
    return pathPatterns_ ? std::string_view(job.Path) : std::string_view();
}

// Puts n jobs into pool in order, as far as memory allows: one left out is read by the walk's
// thread when it comes to it.
void ScanAhead::Push(Pool& pool, Job* const* jobs, std::size_t n) {
    std::size_t pushed = 0;
    std::size_t inPool = 0;
    {
        const std::lock_guard lock(pool.Mutex);
        try {
            for (; pushed < n; ++pushed) {
                pool.Jobs.Push(jobs[pushed]);
                jobs[pushed]->Holders.fetch_add(1, std::memory_order_relaxed);
            }
        } catch (const std::bad_alloc&) {
        }
        inPool = pool.Jobs.Size();
    }
    if (pushed == 0) return;
    pending_.fetch_add(pushed);
    // Whoever found the last directory is likely to take it next itself (the walk's thread
    // when it is the oldest, as in a chain): others are wanted for more, one for a few.
    if (inPool <= 1) return;
    for (std::size_t k = 0; k < pushed; k += kWakeEvery) WantWorker();
}

// Work waits for another thread: a sleeping worker is woken, else one more is started.
void ScanAhead::WantWorker() {
    if (sleeping_.load() > 0) {
        const std::lock_guard lock(sleepMutex_);
        jobsQueued_.notify_one();
    } else {
        StartAnother();
    }
}

// One more worker, when every one started is busy and more may start.
void ScanAhead::StartAnother() {
    if (sleeping_.load() == 0 && started_.load(std::memory_order_relaxed) < limit_.load())
        StartWorker();
}

// Half as many again (at least one more), up to the bound, and one started when work waits;
// slow: the waiting went on, and the walk takes the file system for a slow one.
void ScanAhead::MoreWorkers(bool slow) {
    if (slow) slow_.store(true, std::memory_order_relaxed);
    std::size_t limit = limit_.load();
    while (limit < workers_ &&
           !limit_.compare_exchange_weak(limit, std::min(workers_, limit + 1 + limit / 2))) {
    }
    if (pending_.load(std::memory_order_relaxed) > 0) StartAnother();
}

// Starts the next worker unless another thread is starting one (which the caller then need
// not wait for) or the walk is ending.
void ScanAhead::StartWorker() {
    const std::unique_lock lock(threadsMutex_, std::try_to_lock);
    if (!lock.owns_lock() || stopping_.load() || threads_.size() >= limit_.load()) return;
    const std::size_t k = threads_.size();
    try {
        threads_.emplace_back([this, k, table = ThisTable()] { Work(k, table); });
        // Named here rather than by itself: it has its name from the moment it is there.
        ::pthread_setname_np(threads_.back().native_handle(), kWorkerName);
        started_.store(k + 1);
    } catch (const std::system_error&) {
        started_.store(workers_);  // the walk goes on with the workers that started
    }
}

// Takes a job the walk's thread claimed out of its own pool when it is the oldest there, so
// that the pool holds only what others may take.
void ScanAhead::Unpool(Pool& pool, Job& job) {
    {
        const std::lock_guard lock(pool.Mutex);
        if (!pool.Jobs.TakeIfOldest(&job)) return;
    }
    pending_.fetch_sub(1);
    Release(&job);
}

// The next directory for a worker: the next of its own, else the oldest of another's
// (the walk's thread's included), taking up to half of that one's along into its own, so
// that a wide directory is shared out in few takes. nullptr when every pool is empty.
ScanAhead::Job* ScanAhead::Claim(std::size_t worker) {
    Pool& own = pools_[worker];
    for (std::size_t k = 0; k < pools_.size() && pending_.load(std::memory_order_relaxed) > 0;) {
        Job* job = k == 0 ? TakeNext(own) : Steal(pools_[(worker + k) % pools_.size()], own);
        if (!job) {
            ++k;
            continue;
        }
        pending_.fetch_sub(1);
        std::uint8_t queued = kQueued;
        if (job->State.compare_exchange_strong(queued, kClaimed)) return job;
        Release(job);  // the walk's thread read it
    }
    return nullptr;
}

ScanAhead::Job* ScanAhead::TakeNext(Pool& pool) {
    const std::lock_guard lock(pool.Mutex);
    return pool.Jobs.TakeNext();
}

ScanAhead::Job* ScanAhead::Steal(Pool& from, Pool& to) {
    Job* batch[kMostStolen];
    std::size_t taken = 0;
    {
        const std::lock_guard lock(from.Mutex);
        taken = from.Jobs.TakeOldest(batch,
                                     std::clamp<std::size_t>(from.Jobs.Size() / 2, 1, kMostStolen));
    }
    if (taken == 0) return nullptr;
    if (taken > 1) {
        const std::lock_guard lock(to.Mutex);
        to.Jobs.BeginGroup();
        for (std::size_t k = 1; k < taken; ++k) to.Jobs.Push(batch[k]);
    }
    return batch[0];
}

void ScanAhead::ReadJob(Job& job, platform::DirSearch& search, Reopened& reopened, Pool& pool,
                        const std::function<bool()>& stopPoll, platform::BatchedCloses* closes) {
    DirectoryPlace place;
    place.Start = job.Start;
    place.Parent = ParentFd(job, reopened);
    const bool unreachable = job.Parent && place.Parent < 0;
    place.Name = NameOf(job);
    place.Excluded = job.Excluded;
    place.Excludes = excludes_;
    place.Below = BelowOf(job);
    place.Facts = facts_;
    // Read with this thread's parents (the walk's) or below a parent handed over.
    place.Traits = job.Parent ? job.Parent->Traits : walkTraits_;
    place.Closes = closes;
    try {
        job.Read = std::make_unique<Reading>();
    } catch (const std::bad_alloc&) {
        job.End = ScanEnd::NoMemory;
    }
    job.ChildrenAhead = &pool != &pools_.back();
    if (!job.Read) {
        // Nothing read: the walk stops for want of memory.
    } else if (workers_ > 0 && job.Level < std::numeric_limits<std::int16_t>::max()) {
        Handover handover(*this, job, pool, search);
        ReadDirectory(search, place, counting_, budget_, job.Read->Scan, stopPoll, &handover,
                      sharing_.get());
    } else {
        ReadDirectory(search, place, counting_, budget_, job.Read->Scan, stopPoll);
    }
    if (unreachable && job.Read) job.Read->Scan.Unreadable = true;
    if (job.Start) walkTraits_ = search.Traits();
    if (job.Parent) Unref(std::exchange(job.Parent, nullptr));
    // The walk opens its directories in its own table: one kept in another is let go,
    // and the walk opens it again when its subdirectories come up.
    if (job.Read && job.Read->Scan.Descriptor >= 0 && ThisTable() != workers_) {
        platform::CloseDescriptor(std::exchange(job.Read->Scan.Descriptor, -1));
        budget_.Give();
    }
    KeepTotalsOnly(job);
    job.State.store(kDone);
    if (awaited_.load() == &job) {
        const std::lock_guard lock(awaitMutex_);
        awaitedRead_.notify_one();
    }
}

void ScanAhead::Work(std::size_t worker, std::size_t creatorTable) {
    threadTable = creatorTable;
    if (ownTables_ && platform::UseOwnDescriptorTable()) {
        tableThreads_[worker] = platform::ThisThread();
        threadTable = worker;
    }
    // Its read buffer outlives it, freed once every worker has ended: a worker that unmapped
    // it as it ended would stop every other thread of the walk to flush their address space.
    searches_[worker] = std::make_unique<platform::DirSearch>();
    platform::DirSearch& search = *searches_[worker];
    Reopened reopened;
    // Directories read are closed in runs where this thread has a table of its own and the
    // budget has room for those waiting to be closed.
    platform::BatchedCloses closes;
    const bool batched =
        threadTable == worker && budget_.Take(static_cast<int>(platform::BatchedCloses::kMost));
    WaitMeter meter;
    // Where the file system never waits, what the meter finds is the walk's own waiting.
    const std::function<bool()> stopPoll = [this, &meter, &search] {
        if (byWaiting_ && !search.Traits().NeverWaits && meter.Waited())
            MoreWorkers(meter.WaitedTwice());
        return stopping_.load(std::memory_order_relaxed);
    };
    for (;;) {
        if (inHand_.load(std::memory_order_relaxed) > mostInHand_) {
            closes.CloseAll();
            std::unique_lock lock(sleepMutex_);
            throttled_ = true;
            caughtUp_.wait(lock, [this] { return stopping_ || inHand_.load() <= mostInHand_ / 2; });
            if (byWaiting_) meter.Restart();
        }
        if (stopping_) {
            LetGoOf(reopened);
            search.Close();  // in this thread's table, which ends with it
            closes.CloseAll();
            if (batched) budget_.Give(static_cast<int>(platform::BatchedCloses::kMost));
            return;
        }
        CloseLetGo(ThisTable());
        if (DescribeShared()) {
            if (unclaimedBlocks_.load(std::memory_order_relaxed) > 0) StartAnother();
            continue;
        }
        if (Job* job = Claim(worker)) {
            // More left than this worker takes: another is wanted (so workers start one
            // after another while a wide directory is shared out).
            if (pending_.load(std::memory_order_relaxed) > 0) StartAnother();
            ReadJob(*job, search, reopened, pools_[worker], stopPoll, batched ? &closes : nullptr);
            Release(job);
            continue;
        }
        closes.CloseAll();
        std::unique_lock lock(sleepMutex_);
        sleeping_.fetch_add(1);
        jobsQueued_.wait(lock, [this] {
            return stopping_ || pending_.load() > 0 || unclaimedBlocks_.load() > 0;
        });
        sleeping_.fetch_sub(1);
        // Asleep for want of work, not for the file system.
        if (byWaiting_) meter.Restart();
    }
}

// Asks about a block of files of a large directory another thread reads; false when no
// block waits.
bool ScanAhead::DescribeShared() {
    if (unclaimedBlocks_.load(std::memory_order_relaxed) <= 0) return false;
    SharedReading from;
    StatBlock* block = nullptr;
    {
        const std::lock_guard lock(sharedMutex_);
        for (const SharedReading& reading : shared_) {
            block = reading.Blocks->Claim();
            if (!block) continue;
            from = reading;
            break;
        }
    }
    if (!block) return false;
    if (from.Table == ThisTable()) {
        from.Blocks->Describe(*block);
        return true;
    }
    const int fd = platform::ReopenDirectoryOf(tableThreads_[from.Table], from.Blocks->DirFd());
    from.Blocks->Describe(*block, fd);
    if (fd >= 0) platform::CloseDescriptor(fd);
    return true;
}

// Frees the Reading of a job read that holds nothing but its totals, keeping those.
void ScanAhead::KeepTotalsOnly(Job& job) {
    if (!job.Read) return;
    const DirectoryScan& scan = job.Read->Scan;
    if (job.HandedOver || scan.Subdirectories() > 0 || !scan.Links.empty() ||
        scan.Descriptor >= 0 || !scan.Facts.Empty())
        return;
    job.End = scan.End;
    job.OwnFiles = scan.OwnFiles;
    job.OwnSize = scan.OwnSize;
    job.Unreadable = scan.Unreadable;
    job.Read.reset();
}

void ScanAhead::Unref(OpenParent* parent) {
    if (parent->Refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    const int fd = parent->Fd;
    const std::size_t table = parent->Table;
    delete parent;
    if (table == ThisTable()) {
        platform::CloseDescriptor(fd);
        budget_.Give();
    } else if (!joined_) {
        LetGo(table, fd);
    }
}

// A descriptor of another thread's table is closed by that thread, which is told here.
void ScanAhead::LetGo(std::size_t table, int fd) {
    Closes& closes = ClosesOf(table);
    const std::lock_guard lock(closes.Mutex);
    try {
        closes.Fds.push_back(fd);
    } catch (const std::bad_alloc&) {
        return;  // it stays open until that thread ends, out of the budget
    }
    closes.Waiting.store(true, std::memory_order_relaxed);
}

// Closes what other threads let go of in this thread's table.
void ScanAhead::CloseLetGo(std::size_t table) {
    Closes& closes = ClosesOf(table);
    if (!closes.Waiting.load(std::memory_order_relaxed)) return;
    std::vector<int> fds;
    {
        const std::lock_guard lock(closes.Mutex);
        fds.swap(closes.Fds);
        closes.Waiting.store(false, std::memory_order_relaxed);
    }
    for (const int fd : fds) {
        platform::CloseDescriptor(fd);
        budget_.Give();
    }
}

ScanAhead::Closes& ScanAhead::ClosesOf(std::size_t table) {
    return closes_[table];
}

// The index of this thread's descriptor table: a worker's, or workers_ for the walk's.
// The descriptor its parent is open at in this thread's table: the parent's, or one opened
// again from another thread's table and kept for the next directory read, likely a sibling.
// -1 when it cannot be opened (or the walk's parents have none).
int ScanAhead::ParentFd(const Job& job, Reopened& reopened) {
    OpenParent* parent = job.Parent;
    if (!parent) return job.ParentFd;
    if (parent->Table == ThisTable()) return parent->Fd;
    if (reopened.Foreign != parent) {
        LetGoOf(reopened);
        const int fd = platform::ReopenDirectoryOf(tableThreads_[parent->Table], parent->Fd);
        if (fd < 0) return -1;
        auto* local = new (std::nothrow) OpenParent{fd, 1, ThisTable(), parent->Traits};
        if (!local) {
            platform::CloseDescriptor(fd);
            return -1;
        }
        budget_.Force();
        parent->Refs.fetch_add(1, std::memory_order_relaxed);
        reopened = {parent, local};
    }
    return reopened.Local->Fd;
}

void ScanAhead::LetGoOf(Reopened& reopened) {
    if (reopened.Foreign) Unref(reopened.Foreign);
    if (reopened.Local) Unref(reopened.Local);
    reopened = {};
}

std::size_t ScanAhead::ThisTable() const {
    return threadTable == kWalkTable ? workers_ : threadTable;
}

// Lets go of one hold on a job; the last closes what it still holds open and frees it.
void ScanAhead::Release(Job* job) {
    if (job->Holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (job->Parent) Unref(job->Parent);
    if (job->Read && job->Read->Scan.Descriptor >= 0) {
        platform::CloseDescriptor(job->Read->Scan.Descriptor);
        budget_.Give();
    }
    delete job;
}

}  // namespace tally
