/*
 * Serves walks on a worker rank. ServeShares waits for a walk to begin, ServeWalk handles it until
 * kEnd, and WalkBatch walks one list of shares. A first results message without shares asks for
 * work; after that each kShares message gets one results message in answer. During a share,
 * RankZeroPoll watches for a split or cancel, which the walk learns of through CancelRequested()
 * and Split().
 */
#include "cluster_walk/share_server.h"

#include <chrono>
#include <string>
#include <vector>

#include "cluster_walk/mpi_link.h"
#include "cluster_walk/share_messages.h"
#include "tally/exclude_rules.h"
#include "tally/tree_walk.h"

namespace cluster_walk {

namespace {

// A share's walk polls rank 0 between entries, at most every millisecond: a split ends the
// share where it is, a cancel drops it.
class RankZeroPoll : public tally::WalkProgress {
public:
    explicit RankZeroPoll(MPI_Comm comm) : comm_(comm) {}
    void SetCaption(std::string_view) override {}
    void SetCaption(const tally::DirectoryCaption&) override {}
    void RepaintNow() override {}
    bool CancelRequested() const override {
        Poll();
        return cancel_;
    }
    // Whether the share being walked is to end here; asked once per directory.
    bool Split() const {
        Poll();
        return split_;
    }
    // Clears only the split: a cancel holds for the rest of the walk, across batches.
    void NextBatch() { split_ = false; }

private:
    void Poll() const {
        const auto now = std::chrono::steady_clock::now();
        // Both questions may come very often, so calls within a millisecond of the last probe
        // answer from the stored flags.
        if (now - last_ < std::chrono::milliseconds(1)) return;
        last_ = now;
        for (const int tag : {kSplit, kCancel}) {
            if (!Waiting(comm_, 0, tag)) continue;
            std::string bytes;
            int sender = 0;
            Receive(comm_, 0, bytes, sender);
            (tag == kSplit ? split_ : cancel_) = true;
        }
    }

    MPI_Comm comm_;
    mutable std::chrono::steady_clock::time_point last_{};
    mutable bool split_ = false;
    mutable bool cancel_ = false;
};

// Walks one batch of shares; the results message for rank 0.
std::string WalkBatch(const WalkBegin& begin, const tally::ExcludeRules& excludes,
                      const std::vector<ShareOrder>& orders, int scanThreads, RankZeroPoll& poll) {
    ShareStatus status = ShareStatus::Walked;
    ResultsWriter out(ShareStatus::Walked);
    std::vector<std::int32_t> returned;
    // Reused for each share; AddWalked copies what it needs into the message before the next walk
    // starts.
    tally::DirectoryResult table;
    tally::ShareEnd end;
    const std::function<bool()> split = [&poll] { return poll.Split(); };
    // A split that ended the batch before must not end this one.
    poll.NextBatch();
    for (const ShareOrder& order : orders) {
        // split_ stays set until the next batch, so all later shares go back too. With orders 4, 5
        // and 6 and a split seen during 4, shares 5 and 6 are returned unbegun.
        if (status != ShareStatus::Walked || poll.Split()) {
            returned.push_back(order.Id);
            continue;
        }
        const tally::Outcome outcome =
            tally::ScanShare(table, {begin.Start, order.Below}, begin.Counting, poll, scanThreads,
                             &excludes, split, end);
        if (outcome == tally::Outcome::Done)
            out.AddWalked(order.Id, table, end);
        else
            status =
                outcome == tally::Outcome::Cancelled ? ShareStatus::Cancelled : ShareStatus::Failed;
    }
    // A cancelled or failed batch sends its status alone; shares already walked in it are dropped
    // with out.
    if (status != ShareStatus::Walked) return ResultsWriter(status).Bytes();
    for (const std::int32_t id : returned) out.AddReturned(id);
    return out.Bytes();
}

// One walk, from its beginning to rank 0's end of it.
void ServeWalk(MPI_Comm comm, const WalkBegin& begin, int scanThreads) {
    tally::ExcludeRules excludes;
    for (const std::string& pattern : begin.Excludes) excludes.Add(pattern);
    // Made anew for each walk, so a cancel does not carry over into the next.
    RankZeroPoll poll(comm);
    Send(comm, 0, kResults, ResultsWriter(ShareStatus::Walked).Bytes());  // ready for work
    std::string bytes;
    std::vector<ShareOrder> orders;
    for (;;) {
        int sender = 0;
        switch (Receive(comm, 0, bytes, sender)) {
            case kShares:
                if (!DecodeShares(bytes, orders)) Abandon(comm, "A list of shares came damaged.");
                Send(comm, 0, kResults, WalkBatch(begin, excludes, orders, scanThreads, poll));
                break;
            case kEnd:
                return;
            default:
                break;  // a split or cancel that came after its batch was sent
        }
    }
}

}  // namespace

// Returns only on kQuit, with 0; damaged messages and lost contact end the run through Abandon.
int ServeShares(MPI_Comm comm, int scanThreads) {
    std::string bytes;
    for (;;) {
        int sender = 0;
        const int tag = Receive(comm, 0, bytes, sender);
        if (tag == kQuit) return 0;
        // Other tags between walks are read and dropped, so they do not stay in front of the next
        // kBegin.
        if (tag != kBegin) continue;
        WalkBegin begin;
        if (!DecodeBegin(bytes, begin)) Abandon(comm, "The beginning of a walk came damaged.");
        ServeWalk(comm, begin, scanThreads);
    }
}

}  // namespace cluster_walk
