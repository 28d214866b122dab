/*
 * Leads a walk spread over all ranks from rank 0, which also walks shares itself. A queue holds
 * the ids of shares waiting to be walked; results and given work coming back are put in the store
 * and feed new ids into it. When a rank is idle and the queue is empty, the busiest rank is asked
 * to split its work, one rank at a time. The walk is complete when the queue is empty and every
 * share is stored; the workers are then brought to rest before the table is built and rolled up.
 */
#include "cluster_walk/spread_scanner.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

#include "cluster_walk/share_messages.h"
#include "platform/message_box.h"
#include "platform/message_pump.h"
#include "tally/roll_up.h"

namespace cluster_walk {

namespace {

constexpr std::size_t kMostSharesHandedOut = 256;
constexpr const char* kRankFailed =
    "A process of the walk could not walk its share. The walk has been stopped.";
constexpr const char* kNoMemory =
    "There is not enough memory for the directory table. The walk has been stopped.";

}  // namespace

// Rank 0's own share shows its progress as the program's walk does and, between entries,
// serves the other ranks (at most every millisecond); it ends where it is when another rank
// waits for work that there is none of.
class SpreadScanner::LocalProgress : public tally::WalkProgress {
public:
    // Both references must outlive this object, which lasts for one share of rank 0.
    LocalProgress(SpreadScanner& scanner, tally::WalkProgress& shown)
        : scanner_(scanner), shown_(shown) {}
    void SetCaption(std::string_view text) override { shown_.SetCaption(text); }
    void SetCaption(const tally::DirectoryCaption& caption) override {
        giving_.At(caption);
        shown_.SetCaption(caption);
    }
    void RepaintNow() override { shown_.RepaintNow(); }
    // Called by the walk between entries, this is where rank 0 keeps the others supplied during
    // its own share; without it they would wait until that share ended.
    bool CancelRequested() const override {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ >= std::chrono::milliseconds(1)) {
            last_ = now;
            // Set before HandOut, which compares the loads to choose whom to split.
            scanner_.load_[0] = giving_.Unread();
            scanner_.Serve(false);
            scanner_.HandOut();
            GivenWork given;
            if (scanner_.splitFrom_ == 0) {
                // Set before TakeGiven, which clears splitFrom_; otherwise Split() would no longer
                // see that this share has to end. When Give has nothing to offer, splitFrom_ stays
                // 0 until the share's results are taken.
                split_ = true;
                if (giving_.Give(given)) scanner_.TakeGiven(0, given);
            }
        }
        // The user's cancel is asked for on each call, outside the millisecond limit. A failure
        // noted while serving also ends the share.
        return shown_.CancelRequested() || scanner_.failed_;
    }
    // Remembers a yes, so the answer stays the same after splitFrom_ moves on.
    bool Split() const { return split_ || (split_ = scanner_.splitFrom_ == 0); }
    ShareGiving& Giving() { return giving_; }

private:
    SpreadScanner& scanner_;
    tally::WalkProgress& shown_;
    mutable ShareGiving giving_;
    mutable bool split_ = false;  // asked to end here, also once what it gave is taken
    mutable std::chrono::steady_clock::time_point last_{};
};

// lost_ is sized here and not reset by ScanTree, so a rank lost in one walk stays lost in the
// next.
SpreadScanner::SpreadScanner(Link& link, int scanThreads)
    : link_(link),
      size_(link.Size()),
      scanThreads_(scanThreads),
      lost_(static_cast<std::size_t>(link.Size()), 0) {}

void SpreadScanner::EndWorkers() {
    for (int rank = 1; rank < size_; ++rank) {
        // ServeShares reads this byte: anything but '\0' makes a worker exit with status 1.
        link_.Send(rank, kQuit, std::string(1, LostARank() ? '\1' : '\0'));
        link_.Release(rank);
    }
}

// With wait, blocks for one message first; either way it then empties what has arrived. The result
// says whether anything was handled, which ScanTree uses to decide whether to pause.
bool SpreadScanner::Serve(bool wait) {
    bool took = wait;
    if (wait) Handle(link_.Receive(MPI_ANY_SOURCE));
    for (Message message; link_.Take(MPI_ANY_SOURCE, MPI_ANY_TAG, message); took = true)
        Handle(message);
    return took;
}

// Damaged results or gifts fail the walk, since directories would be missing from it. A damaged
// load is passed over: it only guides the choice of whom to split.
void SpreadScanner::Handle(const Message& message) {
    GivenWork given;
    std::int32_t load = 0;
    if (message.Tag == kResults) {
        TakeResults(message.Sender, message.Bytes);
    } else if (message.Tag == kGiven) {
        if (DecodeGiven(message.Bytes, given))
            TakeGiven(message.Sender, given);
        else
            failed_ = true;
    } else if (message.Tag == kLoad && DecodeLoad(message.Bytes, load)) {
        load_[static_cast<std::size_t>(message.Sender)] = load;
    } else if (message.Tag == kLost) {
        TakeLost(message.Sender);
    }
}

// What the rank walked is gone with it: the walk stops.
void SpreadScanner::TakeLost(int rank) {
    // From here AtWork is false for the rank, so StopWorkers does not wait for an answer that
    // cannot come.
    lost_[static_cast<std::size_t>(rank)] = 1;
    load_[static_cast<std::size_t>(rank)] = 0;
    if (splitFrom_ == rank) splitFrom_ = -1;
    // The first loss is kept for the failure text, even if more ranks follow.
    if (firstLost_ < 0) firstLost_ = rank;
    failed_ = true;
}

QString SpreadScanner::FailureText() const {
    if (firstLost_ < 0) return QString::fromLatin1(kRankFailed);
    std::string named = link_.Named(firstLost_);
    // Puts a capital at the start of the sentence; the name must not be empty.
    named[0] = 'R';
    return QString::fromStdString(named + " has said nothing for " + SecondsText(link_.Silence()) +
                                  ": it has died, or its host or the network to it is lost. "
                                  "The walk has been stopped, and no results file is written.");
}

// Not meant for rank 0, which is never marked idle; walkingOwn_ tells whether it is walking.
bool SpreadScanner::AtWork(int rank) const {
    const auto r = static_cast<std::size_t>(rank);
    return !idle_[r] && !lost_[r];
}

void SpreadScanner::TakeGiven(int sender, const GivenWork& given) {
    // The split has been answered, so HandOut may ask for another. This and the load are brought
    // up to date even while stopping.
    if (sender == splitFrom_) splitFrom_ = -1;
    load_[static_cast<std::size_t>(sender)] = 0;
    if (stopping_) return;
    timeline_.Gave(sender, given);
    try {
        // Shares not begun already exist in the store, so their ids simply return to the front in
        // order: [4, 5] before a queue of [9] gives [4, 5, 9].
        queue_.insert(queue_.begin(), given.Unbegun.begin(), given.Unbegun.end());
        // A negative id means that no directories of a share being walked were given, so there is
        // nothing to add to the store.
        if (given.Id < 0) return;
        std::vector<std::int32_t> found;
        if (!store_->Give(given.Id, given.From, given.Paths, found)) {
            failed_ = true;
            return;
        }
        queue_.insert(queue_.end(), found.begin(), found.end());
    } catch (const std::bad_alloc&) {
        failed_ = true;
    }
}

void SpreadScanner::TakeResults(int sender, const std::string& bytes) {
    // Must come before the return for stopping_: StopWorkers waits for this mark and would
    // otherwise never finish.
    if (sender != 0) idle_[static_cast<std::size_t>(sender)] = 1;
    if (sender == splitFrom_) splitFrom_ = -1;
    load_[static_cast<std::size_t>(sender)] = 0;
    if (stopping_) return;
    ShareStatus status = ShareStatus::Walked;
    std::vector<ReadShare> shares;
    if (!DecodeResults(bytes, status, shares) || status != ShareStatus::Walked) {
        failed_ = true;
        return;
    }
    try {
        std::vector<std::int32_t> found;
        for (const ReadShare& share : shares) {
            if (share.Returned) {
                // Returned shares were never walked and are neither stored nor made anew. Each
                // goes to the very front, so 4 then 5 come out as 5, 4.
                queue_.push_front(share.Id);
                continue;
            }
            timeline_.Back(sender, share.Id, share);
            if (!store_->Store(share, found)) {
                failed_ = true;
                return;
            }
        }
        // Newly found shares go behind the work already waiting.
        queue_.insert(queue_.end(), found.begin(), found.end());
    } catch (const std::bad_alloc&) {
        failed_ = true;
    }
}

void SpreadScanner::HandOut() {
    if (stopping_ || failed_) return;
    bool someoneIdle = false;
    for (int rank = 1; rank < size_; ++rank) {
        // A worker becomes idle with its first results message, the empty one it sends when ready,
        // so nothing is handed out before that.
        if (!idle_[static_cast<std::size_t>(rank)] || lost_[static_cast<std::size_t>(rank)])
            continue;
        if (queue_.empty()) {
            someoneIdle = true;
            continue;
        }
        // Each rank gets a part of what is left at its turn, which keeps some for the others and
        // rank 0. With 4 ranks and 40 queued, the first idle one gets 10 and the next 30 / 4 = 7;
        // with 3 queued the quotient 0 is raised to 1, and with 2000 the 500 is cut to 256.
        const std::size_t n = std::clamp<std::size_t>(
            queue_.size() / static_cast<std::size_t>(size_), 1, kMostSharesHandedOut);
        std::vector<ShareOrder> orders;
        for (std::size_t k = 0; k < n; ++k) {
            orders.push_back({queue_.front(), store_->Below(queue_.front())});
            queue_.pop_front();
        }
        timeline_.Handed(rank, orders);
        link_.Send(rank, kShares, EncodeShares(orders));
        idle_[static_cast<std::size_t>(rank)] = 0;
        // Stands in until the rank reports its own load, so it can be chosen for a split straight
        // away if it got more than one share.
        load_[static_cast<std::size_t>(rank)] = static_cast<std::int32_t>(n);
    }
    // One split at a time: until the asked rank answers, is lost or sends its results, no other is
    // disturbed.
    if (!someoneIdle || splitFrom_ >= 0) return;
    const int victim = SplitVictim();
    if (victim < 0) return;
    timeline_.Split(victim, load_[static_cast<std::size_t>(victim)]);
    // Rank 0 gets no message; its own walk sees splitFrom_ become 0 at its next poll.
    if (victim > 0) link_.Send(victim, kSplit, {});
    splitFrom_ = victim;
}

int SpreadScanner::SplitVictim() const {
    // A rank with one directory or share unread would give it and have none: not asked.
    int busiest = -1;
    std::int32_t most = 1;
    for (int rank = 0; rank < size_; ++rank) {
        const bool atWork = rank == 0 ? walkingOwn_ : AtWork(rank);
        // Strictly greater, so of equal loads the lowest rank is taken: loads 1, 5, 5 choose rank
        // 1, and loads of 1 everywhere choose none.
        if (atWork && load_[static_cast<std::size_t>(rank)] > most) {
            busiest = rank;
            most = load_[static_cast<std::size_t>(rank)];
        }
    }
    return busiest;
}

// Walks the share at the front of the queue on this rank. False when the walk is to stop.
bool SpreadScanner::WalkOwnShare(platform::MessageResponder& boxes, const std::string& start,
                                 tally::Counting counting, tally::WalkProgress& progress,
                                 const tally::ExcludeRules* excludes) {
    const std::int32_t id = queue_.front();
    queue_.pop_front();
    // Lets SplitVictim choose rank 0, and only while there is a walk here to split.
    walkingOwn_ = true;
    LocalProgress local(*this, progress);
    local.Giving().Begin(id, store_->Below(id), {});
    const std::function<bool()> split = [&local] { return local.Split(); };
    tally::DirectoryResult table;
    // Captions name the share's directories by their whole paths.
    table.SetResultPath(start + '/' + store_->Below(id) + (store_->Below(id).empty() ? "" : "/"));
    tally::ShareEnd end;
    end.Pace = pace_;
    const tally::Outcome outcome =
        tally::ScanShare(boxes, table, {start, store_->Below(id)}, counting, local, walkThreads_,
                         excludes, split, end);
    // Carried into the next share walked here, so it need not begin from a fresh pace.
    pace_ = end.Pace;
    walkingOwn_ = false;
    // The caption must not name a record of the table that goes now.
    progress.SetCaption("Totalling " + table.Header().ResultPath);
    if (outcome != tally::Outcome::Done) return false;
    ResultsWriter out(ShareStatus::Walked);
    out.AddWalked(id, table, end);
    // Rank 0's results take the same encoded path as a worker's, so storing, queueing and clearing
    // a pending split happen in one place.
    TakeResults(0, out.Bytes());
    return !failed_;
}

// Every rank at work drops its share; they are all idle (or lost) afterwards.
void SpreadScanner::StopWorkers() {
    // Set first, so that results and gifts arriving from now on update the bookkeeping but add no
    // work.
    stopping_ = true;
    for (int rank = 1; rank < size_; ++rank)
        if (AtWork(rank)) link_.Send(rank, kCancel, {});
    const auto working = [this] {
        for (int rank = 1; rank < size_; ++rank)
            if (AtWork(rank)) return true;
        return false;
    };
    while (working()) Serve(true);
}

tally::Outcome SpreadScanner::ScanTree(platform::MessageResponder& boxes,
                                       platform::ProbeSession& probe, tally::DirectoryResult& r,
                                       const std::string& path, tally::Counting counting,
                                       tally::WalkProgress& progress, int scanThreads,
                                       const tally::ExcludeRules* excludes) {
    tally::BeginWalkResult(probe, r, path);
    std::string start = r.Header().ResultPath;
    // Drops the final character, so "/data/" becomes "/data", while a path of one character such
    // as "/" is kept.
    if (start.size() > 1) start.pop_back();
    // The run's own threads (--threads) on every rank, else each rank's.
    walkThreads_ = scanThreads >= 0 ? scanThreads : scanThreads_;
    pace_ = {};
    // A thread count of -1 tells each worker to use its own setting.
    WalkBegin begin{start, counting, excludes ? excludes->Patterns() : std::vector<std::string>(),
                    scanThreads >= 0 ? scanThreads : -1};
    const std::string beginBytes = EncodeBegin(begin);
    for (int rank = 1; rank < size_; ++rank) link_.Send(rank, kBegin, beginBytes);

    ShareStore store;
    store_ = &store;
    // The queue begins with share 0, the start directory, from which the other shares arise.
    queue_.assign(1, 0);
    idle_.assign(static_cast<std::size_t>(size_), 0);
    load_.assign(static_cast<std::size_t>(size_), 0);
    timeline_.Begin();
    splitFrom_ = firstLost_ = -1;
    failed_ = stopping_ = false;
    bool stopped = false;
    platform::MessagePump pump;  // events let through while rank 0 waits
    // An empty queue is not enough: shares still out with other ranks may bring back new ones.
    while (!failed_ && !(queue_.empty() && store.AllStored())) {
        const bool took = Serve(false);
        // The other ranks are supplied before rank 0 takes a share, since its own walk may last
        // long.
        HandOut();
        if (!queue_.empty()) {
            stopped = !WalkOwnShare(boxes, start, counting, progress, excludes);
            if (stopped) break;
        } else if (!took) {
            // Reached when there is nothing to walk and no message came, so the pause costs no
            // work. The cancel is asked for here because no walk is running to poll it.
            pump.Process();
            if (progress.CancelRequested()) {
                stopped = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    // Settled before StopWorkers, whose waiting can still set failed_ when a rank is lost. By then
    // every share of a whole walk is stored, so such a loss does not undo it.
    const bool whole = !stopped && !failed_;
    StopWorkers();
    // Sent after the workers are at rest; it takes them out of this walk, back to waiting for
    // another beginning or the end of the program.
    for (int rank = 1; rank < size_; ++rank) link_.Send(rank, kEnd, {});
    store_ = nullptr;
    heldRecords_ = store.Records();
    if (!whole) {
        if (failed_)
            platform::MessageDlg(boxes, FailureText(), platform::MsgKind::Error,
                                 platform::MsgButtons::Ok);
        // A failure outranks a cancel when both happened.
        return failed_ ? tally::Outcome::Failed
                       : (progress.CancelRequested() ? tally::Outcome::Cancelled
                                                     : tally::Outcome::Failed);
    }
    progress.SetCaption("Totalling Subdirectories");
    progress.RepaintNow();
    // The loop ended with every share stored, so false here means that the table could not take
    // the records.
    if (!store.Build(r)) {
        platform::MessageDlg(boxes, QString::fromLatin1(kNoMemory), platform::MsgKind::Error,
                             platform::MsgButtons::Ok);
        return tally::Outcome::Failed;
    }
    // Build leaves each directory with its own counts only; the totals of subdirectories are added
    // here.
    tally::RollUp(r);
    return tally::Outcome::Done;
}

}  // namespace cluster_walk
