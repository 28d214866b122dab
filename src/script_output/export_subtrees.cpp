/*
 * Lets a pool of threads write queued subtrees while the caller can take back, through
 * ClaimOrWait, one that no thread has begun. A subtree goes from queued to claimed to written, and
 * a single atomic exchange out of queued decides who writes it. The mutex guards the queue, the
 * idle count and the stop flag.
 */
#include "script_output/export_subtrees.h"

#include <system_error>

namespace script_output {

namespace {
constexpr int kQueued = 0;
constexpr int kClaimed = 1;
constexpr int kWritten = 2;
}  // namespace

ExportSubtrees::ExportSubtrees(int threads, std::function<void(ExportSubtree&)> write)
    : write_(std::move(write)), most_(static_cast<std::size_t>(threads)) {
    threads_.reserve(most_);
}

ExportSubtrees::~ExportSubtrees() {
    Stop();
    // A thread in the middle of a subtree finishes it before it sees the stop, so this can wait.
    for (std::thread& t : threads_) t.join();
}

// A thread is started when more subtrees wait than threads wait for them, up to the most.
void ExportSubtrees::Add(const std::shared_ptr<ExportSubtree>& subtree) {
    const std::lock_guard lock(mutex_);
    queue_.push_back(subtree);
    if (queue_.size() <= idle_ || stopping_ || threads_.size() >= most_) {
        queued_.notify_one();
        return;
    }
    try {
        threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        most_ = threads_.size();  // the walk writes what the threads started do not
    }
}

// True means the caller must write the subtree itself; its entry may stay in the queue, where Work
// finds it claimed and passes over it. False comes only once a thread has written it.
bool ExportSubtrees::ClaimOrWait(ExportSubtree& subtree) {
    int queued = kQueued;
    if (subtree.state_.compare_exchange_strong(queued, kClaimed)) return true;
    std::unique_lock lock(mutex_);
    written_.wait(lock, [&subtree] { return subtree.state_.load() == kWritten; });
    return false;
}

void ExportSubtrees::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    queued_.notify_all();
}

void ExportSubtrees::Work() {
    for (;;) {
        std::shared_ptr<ExportSubtree> subtree;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            --idle_;
            if (stopping_) return;
            subtree = std::move(queue_.front());
            queue_.pop_front();
        }
        int queued = kQueued;
        if (!subtree->state_.compare_exchange_strong(queued, kClaimed)) continue;
        write_(*subtree);
        {
            const std::lock_guard lock(mutex_);
            // Set under the mutex so that a waiter cannot check the state, miss this change and
            // then sleep through the notification.
            subtree->state_ = kWritten;
        }
        written_.notify_all();
    }
}

}  // namespace script_output
