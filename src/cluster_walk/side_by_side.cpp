/*
 * Walks several shares of a batch at once on worker threads while the calling thread alone talks
 * to rank 0. The workers claim shares and merge their results under one mutex, but scan outside
 * it, so the slow part runs in parallel. Rank 0's split and cancel reach the running walks through
 * two atomic flags. The calling thread keeps serving until the count of running workers falls to
 * zero, joins them, and only then reads the final status and pace.
 */
#include "cluster_walk/side_by_side.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "cluster_walk/mpi_link.h"

namespace cluster_walk {

namespace {

// What a share's walk polls: the flags this rank's MPI thread sets.
class Flags : public tally::WalkProgress {
public:
    explicit Flags(const std::atomic<bool>& cancel) : cancel_(cancel) {}
    void SetCaption(std::string_view) override {}
    void SetCaption(const tally::DirectoryCaption&) override {}
    void RepaintNow() override {}
    // Relaxed order is enough: no other data is published through the flag, and seeing it late
    // merely delays the stop.
    bool CancelRequested() const override { return cancel_.load(std::memory_order_relaxed); }

private:
    const std::atomic<bool>& cancel_;
};

class Batch {
public:
    // Only the position, thread count and pace are copied. The rest are references, so the batch
    // must not outlive the call that made it, and the new pace has to be fetched with Pace().
    Batch(platform::MessageResponder& boxes, const WalkBegin& begin,
          const tally::ExcludeRules& excludes, const std::vector<ShareOrder>& orders,
          std::size_t first, int scanThreads, const tally::WalkPace& pace, ResultsWriter& out)
        : boxes_(boxes),
          begin_(begin),
          excludes_(excludes),
          orders_(orders),
          next_(first),
          scanThreads_(scanThreads),
          pace_(pace),
          out_(out) {}

    // A thread's work: the next share not begun, until none is left or the batch stops.
    void Walk() {
        Flags flags(cancel_);
        const std::function<bool()> split = [this] { return split_.load(); };
        for (;;) {
            tally::ShareEnd end;
            const ShareOrder* order = nullptr;
            {
                // Reading and advancing next_ under one lock keeps two threads from taking the
                // same share. The lock is released before the scan, or the walks would run one at
                // a time.
                const std::lock_guard lock(mutex_);
                // After a failed or cancelled share no further one is begun; walks already running
                // are not ended by this.
                if (next_ >= orders_.size() || status_ != ShareStatus::Walked) break;
                order = &orders_[next_++];
                // Starts from what the last share to end learned, not from the pace the batch
                // began with.
                end.Pace = pace_;
            }
            tally::DirectoryResult table;
            const tally::Outcome outcome =
                tally::ScanShare(boxes_, table, {begin_.Start, order->Below}, begin_.Counting,
                                 flags, scanThreads_, &excludes_, split, end);
            const std::lock_guard lock(mutex_);
            pace_ = end.Pace;
            // The first bad outcome stays: a share cancelled after another failed leaves the
            // status Failed. Shares that end well are still added to out, so the caller must look
            // at the status before using it.
            if (outcome == tally::Outcome::Done)
                out_.AddWalked(order->Id, table, end);
            else if (status_ == ShareStatus::Walked)
                status_ = outcome == tally::Outcome::Cancelled ? ShareStatus::Cancelled
                                                               : ShareStatus::Failed;
        }
    }

    // Starts up to `threads` threads; false when none could be started.
    bool Start(std::size_t threads) {
        for (std::size_t k = 0; k < threads; ++k) {
            {
                const std::lock_guard lock(mutex_);
                // Counted before the thread exists, so that a worker ending at once never takes
                // the count below zero. The handler below takes it back when the thread could not
                // be created.
                ++running_;
            }
            try {
                threads_.emplace_back([this] {
                    Walk();
                    const std::lock_guard lock(mutex_);
                    --running_;
                });
            } catch (const std::system_error&) {
                const std::lock_guard lock(mutex_);
                --running_;
                // The threads already started share out all the work: with 8 asked for and 3
                // started, 3 walk the whole batch.
                break;
            }
        }
        return !threads_.empty();
    }

    // Answers rank 0 until every thread has ended, then waits for them.
    void Serve(Link& link) {
        // No real load is -1 and the last report is dated 10 ms back, so the first load is sent
        // without delay.
        std::int32_t toldLoad = -1;
        auto lastLoad = std::chrono::steady_clock::now() - std::chrono::milliseconds(10);
        for (;;) {
            std::int32_t load = 0;
            {
                const std::lock_guard lock(mutex_);
                if (running_ == 0) break;
                // A running thread counts as one piece of work. With 20 orders, 12 begun and 8
                // threads running, the load is 8 + 8 = 16.
                load = static_cast<std::int32_t>(orders_.size() - next_) + running_;
            }
            Answer(link);
            const auto now = std::chrono::steady_clock::now();
            if (now - lastLoad >= std::chrono::milliseconds(10) && load != toldLoad) {
                lastLoad = now;
                link.Send(0, kLoad, EncodeLoad(toldLoad = load));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A worker lowers the count just before it returns, so it may still be finishing when the
        // loop ends.
        for (std::thread& t : threads_) t.join();
    }

    // Read without the lock, so call this and Pace() only when no worker runs any more.
    ShareStatus Status() const { return status_; }
    const tally::WalkPace& Pace() const { return pace_; }

private:
    // A split or cancel from rank 0, when one waits.
    void Answer(Link& link) {
        Message message;
        if (link.Take(0, kLost, message)) link.AbandonLost(0);
        if (link.Take(0, kCancel, message)) cancel_ = true;
        if (!link.Take(0, kSplit, message)) return;
        GivenWork given;
        {
            const std::lock_guard lock(mutex_);
            // Advancing next_ claims the shares for rank 0, so no worker here can begin them too.
            // If 12 of 20 are begun, the last 8 ids are given and next_ becomes 20.
            for (; next_ < orders_.size(); ++next_) given.Unbegun.push_back(orders_[next_].Id);
        }
        // With nothing left to give, no kGiven is sent; the results of the shares cut short are
        // the answer to the split.
        if (given.Unbegun.empty())
            split_ = true;
        else
            link.Send(0, kGiven, EncodeGiven(given));
    }

    platform::MessageResponder& boxes_;  // told from the walks' threads: a batch responder
    const WalkBegin& begin_;
    const tally::ExcludeRules& excludes_;
    const std::vector<ShareOrder>& orders_;
    std::mutex mutex_;  // guards what follows, up to the flags
    std::size_t next_;  // the first share not begun
    int running_ = 0;   // threads not yet ended
    const int scanThreads_;
    tally::WalkPace pace_;
    ResultsWriter& out_;
    ShareStatus status_ = ShareStatus::Walked;
    std::atomic<bool> split_{false};   // every share ends where it is
    std::atomic<bool> cancel_{false};  // every share is dropped
    std::vector<std::thread> threads_;
};

}  // namespace

ShareStatus WalkSideBySide(platform::MessageResponder& boxes, Link& link, const WalkBegin& begin,
                           const tally::ExcludeRules& excludes,
                           const std::vector<ShareOrder>& orders, std::size_t first,
                           int scanThreads, tally::WalkPace& pace, ResultsWriter& out) {
    Batch batch(boxes, begin, excludes, orders, first, scanThreads, pace, out);
    // Needs first to be no greater than the number of orders, since the unsigned difference would
    // wrap. With 12 orders and first 5, 7 threads are asked for.
    if (batch.Start(std::min(kSharesAtOnce, orders.size() - first)))
        batch.Serve(link);
    else
        batch.Walk();  // no thread could be started: one after another here
    pace = batch.Pace();
    return batch.Status();
}

}  // namespace cluster_walk
