#include "tally/scan_ahead.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace tally {

namespace {
// Directories queued ahead of the one being taken into the table, at most: enough to keep
// every worker busy between two wake-ups of the walk, few enough to keep what they have
// read small.
constexpr std::size_t kSlots = 4096;
// Queued directories are handed to the workers in batches of this many.
constexpr std::size_t kPublishBatch = 32;
// Fewer directories than this are not worth handing over: the walk's thread reads them.
constexpr std::size_t kLeastHandover = 4;
// The most directories a worker claims at once.
constexpr std::size_t kMostClaimed = 16;
constexpr auto kPollInterval = std::chrono::milliseconds(10);
}  // namespace

ScanAhead::ScanAhead(int workers, Counting counting, DescriptorBudget& budget)
    : workers_(static_cast<std::size_t>(std::max(workers, 0))),
      counting_(counting),
      budget_(budget),
      slots_(kSlots) {
    try {
        for (std::size_t k = 0; k < workers_; ++k) threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // The walk goes on with the workers that started, or on its own thread.
    }
}

ScanAhead::~ScanAhead() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    jobsPublished_.notify_all();
    for (std::thread& t : threads_) t.join();
    for (std::size_t s = taken_; s < queued_; ++s) {
        Job& job = Slot(s);
        if (job.Done && job.Scan.Descriptor >= 0) {
            ::close(job.Scan.Descriptor);
            budget_.Give();
        }
    }
}

void ScanAhead::Queue(const DirectoryPlace& place) {
    Job& job = Slot(queued_);
    job.Place = place;
    if (place.Start) {
        job.Name = place.Name;
        job.Place.Name = job.Name;
    }
    job.Scan.Clear();
    job.Done.store(false, std::memory_order_relaxed);
    ++queued_;
    if (!threads_.empty() && queued_ - published_ >= kPublishBatch) {
        std::unique_lock lock(mutex_);
        Publish(lock);
    }
}

// Lets the workers claim every queued directory and wakes as many sleeping ones as there
// are new directories. Unlocks.
void ScanAhead::Publish(std::unique_lock<std::mutex>& lock) {
    const std::size_t fresh = queued_ - published_;
    published_ = queued_;
    const auto wake = std::min<std::size_t>(static_cast<std::size_t>(sleeping_), fresh);
    lock.unlock();
    for (std::size_t k = 0; k < wake; ++k) jobsPublished_.notify_one();
}

const DirectoryScan* ScanAhead::WaitOldest(const std::function<bool()>& poll) {
    Job& job = Slot(taken_);
    if (job.Done.load(std::memory_order_acquire)) return &job.Scan;
    std::unique_lock lock(mutex_);
    if (claimed_ == taken_) {
        claimed_ = taken_ + 1;
        published_ = std::max(published_, claimed_.load());
        if (!threads_.empty() && queued_ - published_ >= kLeastHandover) {
            Publish(lock);
        } else {
            lock.unlock();
        }
        ReadHere(job, poll);
        return &job.Scan;
    }
    if (published_ < queued_) {
        Publish(lock);
        lock.lock();
    }
    walkWaiting_ = true;
    while (!job.Done.load(std::memory_order_acquire)) {
        if (oldestRead_.wait_for(lock, kPollInterval) == std::cv_status::no_timeout) continue;
        lock.unlock();
        const bool stop = poll();
        lock.lock();
        if (stop) break;
    }
    walkWaiting_ = false;
    return job.Done.load(std::memory_order_acquire) ? &job.Scan : nullptr;
}

void ScanAhead::ReadHere(Job& job, const std::function<bool()>& poll) {
    ReadDirectory(search_, job.Place, counting_, budget_, job.Scan, poll);
    finished_.fetch_add(1, std::memory_order_relaxed);
    job.Done.store(true, std::memory_order_release);
}

void ScanAhead::DropOldest() {
    taken_.fetch_add(1, std::memory_order_relaxed);
}

// Whether to wake the walk's thread waiting for the oldest directory: once that is read,
// when half of those in hand are read too, or when the workers are about to run out of
// directories, which only the walk's thread can queue. Called under mutex_.
bool ScanAhead::OldestDoneForWalk() {
    const std::size_t oldest = taken_.load(std::memory_order_relaxed);
    if (!Slot(oldest).Done.load(std::memory_order_acquire)) return false;
    const std::size_t readAhead = finished_.load(std::memory_order_relaxed) - oldest;
    return published_ - claimed_ < workers_ || readAhead >= (published_ - oldest) / 2;
}

void ScanAhead::Work() {
    platform::DirSearch search;
    const std::function<bool()> stopPoll = [this] {
        return stopping_.load(std::memory_order_relaxed);
    };
    std::unique_lock lock(mutex_);
    for (;;) {
        while (!stopping_ && claimed_ == published_) {
            ++sleeping_;
            jobsPublished_.wait(lock);
            --sleeping_;
        }
        if (stopping_) return;
        const std::size_t first = claimed_;
        const std::size_t count =
            std::clamp<std::size_t>((published_ - first) / (2 * workers_), 1, kMostClaimed);
        claimed_ = first + count;
        lock.unlock();
        for (std::size_t s = first; s < first + count; ++s) {
            Job& job = Slot(s);
            ReadDirectory(search, job.Place, counting_, budget_, job.Scan, stopPoll);
            job.Done.store(true, std::memory_order_release);
        }
        finished_.fetch_add(count, std::memory_order_relaxed);
        lock.lock();
        if (walkWaiting_ && OldestDoneForWalk()) oldestRead_.notify_one();
    }
}

}  // namespace tally
