#pragma once
// Rank 0's walk: the tree is walked by every rank of the run, rank 0 among them, and comes
// together here as the table one walk of it makes.

#include <QString>
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "cluster_walk/mpi_link.h"
#include "cluster_walk/share_giving.h"
#include "cluster_walk/share_store.h"
#include "cluster_walk/walk_timeline.h"
#include "tally/tree_walk.h"

namespace cluster_walk {

// Dynamic load balancing by work requests: a rank that runs out of shares asks rank 0 for
// more; when rank 0 has none to give, it asks the rank with the most unread work known (as
// the ranks tell it) to end its share where it is; that rank gives at once what it found
// and did not read, also in the middle of a directory, and those directories become new
// shares. A rank silent past the link's limit stops the walk with a message naming it.
class SpreadScanner : public tally::TreeScanner {
public:
    // scanThreads: the threads that read ahead of each of this rank's shares.
    SpreadScanner(Link& link, int scanThreads);
    tally::Outcome ScanTree(platform::MessageResponder& boxes, platform::ProbeSession& probe,
                            tally::DirectoryResult& r, const std::string& path,
                            tally::Counting counting, tally::WalkProgress& progress,
                            int scanThreads, const tally::ExcludeRules* excludes) override;
    // The program ends: every other rank is told so.
    void EndWorkers();
    // Whether a rank was lost during a walk (it has died, or its host is gone).
    bool LostARank() const { return std::find(lost_.begin(), lost_.end(), 1) != lost_.end(); }

    // The records rank 0 held at the end of the last walk, besides the table.
    std::int32_t HeldRecords() const { return heldRecords_; }

private:
    class LocalProgress;
    // Takes every message waiting (or, with wait, at least one); whether it took any.
    bool Serve(bool wait);
    void Handle(const Message& message);
    void TakeLost(int rank);
    // What the error box of a failed walk says.
    QString FailureText() const;
    void TakeResults(int sender, const std::string& bytes);
    void TakeGiven(int sender, const GivenWork& given);
    // The rank to ask to split: the one at work with the most unread work known (at least
    // two directories or shares, as it last told or as it was handed); -1 when none has.
    int SplitVictim() const;
    void HandOut();
    bool WalkOwnShare(platform::MessageResponder& boxes, const std::string& start,
                      tally::Counting counting, tally::WalkProgress& progress,
                      const tally::ExcludeRules* excludes);
    void StopWorkers();
    // A rank walking a batch: neither idle nor lost.
    bool AtWork(int rank) const;

    Link& link_;
    int size_ = 1;
    int scanThreads_;
    int walkThreads_ = 0;          // the present walk's
    tally::WalkPace pace_;         // where this rank's last share of the walk ended
    ShareStore* store_ = nullptr;  // the present walk's
    std::deque<std::int32_t> queue_;
    std::vector<char> idle_;          // by rank: waiting for shares
    std::vector<std::int32_t> load_;  // by rank: the unread work it last told of
    std::vector<char> lost_;          // by rank: silent past the limit, for good
    int firstLost_ = -1;              // the present walk's first rank lost
    // The rank asked to end its share where it is, until what it gives or its results come
    // (-1: none); one at a time, since each split gives every directory it found and did
    // not read.
    int splitFrom_ = -1;
    bool walkingOwn_ = false;
    bool failed_ = false;  // a rank could not walk its share, or gave damaged bytes
    bool stopping_ = false;
    std::int32_t heldRecords_ = 0;
    WalkTimeline timeline_;
};

}  // namespace cluster_walk
