#include "tally/scan_ahead.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace tally {

ScanAhead::ScanAhead(int workers, SizeValue cluster) : cluster_(cluster) {
    try {
        for (int k = 0; k < std::max(workers, 1); ++k) threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        if (threads_.empty()) throw;  // with some workers the walk goes on
    }
}

ScanAhead::~ScanAhead() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    jobQueued_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void ScanAhead::Queue(std::string path, bool start, std::uint64_t device) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(Job{std::move(path), start, device, {}});
    }
    jobQueued_.notify_one();
}

const DirectoryScan* ScanAhead::WaitOldest(const std::function<bool()>& idle) {
    std::unique_lock lock(mutex_);
    while (!oldestDone_.wait_for(lock, std::chrono::milliseconds(10),
                                 [this] { return jobs_.front().Done; })) {
        lock.unlock();
        if (idle()) return nullptr;
        lock.lock();
    }
    return &jobs_.front().Scan;
}

void ScanAhead::DropOldest() {
    const std::lock_guard lock(mutex_);
    jobs_.pop_front();
    --claimed_;
}

void ScanAhead::Work() {
    platform::DirSearch search;
    const std::function<bool()> stopPoll = [this] {
        return stopping_.load(std::memory_order_relaxed);
    };
    std::unique_lock lock(mutex_);
    for (;;) {
        jobQueued_.wait(lock, [this] { return stopping_ || claimed_ < jobs_.size(); });
        if (stopping_) return;
        Job& job = jobs_[claimed_++];
        lock.unlock();
        ReadDirectory(search, job.Path, job.Start, job.Device, cluster_, job.Scan, stopPoll);
        lock.lock();
        job.Done = true;
        if (&job == &jobs_.front()) oldestDone_.notify_one();
    }
}

}  // namespace tally
