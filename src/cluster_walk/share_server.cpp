#include "cluster_walk/share_server.h"

#include <chrono>
#include <string>
#include <vector>

#include "cluster_walk/mpi_link.h"
#include "cluster_walk/share_giving.h"
#include "cluster_walk/share_messages.h"
#include "cluster_walk/side_by_side.h"
#include "tally/exclude_rules.h"
#include "tally/tree_walk.h"

namespace cluster_walk {

namespace {

// The next message from rank 0; its loss ends the run.
Message FromRankZero(Link& link) {
    Message message = link.Receive(0);
    if (message.Tag == kLost) link.AbandonLost(0);
    return message;
}

// A share's walk polls rank 0 between entries, at most every millisecond: a split ends the
// share where it is and gives at once what it can (ShareGiving), a cancel drops it. Every
// 10 ms at most, rank 0 is told the unread work known when it has changed.
class RankZeroPoll : public tally::WalkProgress {
public:
    explicit RankZeroPoll(Link& link) : link_(link) {}
    void SetCaption(std::string_view) override {}
    void SetCaption(const tally::DirectoryCaption& caption) override { giving_.At(caption); }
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
    ShareGiving& Giving() { return giving_; }
    void NextBatch() {
        split_ = false;
        toldLoad_ = 0;  // rank 0 counts nothing left once a batch is back
        giving_.End();
    }

private:
    void Poll() const {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(1)) return;
        last_ = now;
        for (const int tag : {kLost, kSplit, kCancel}) {
            Message message;
            if (!link_.Take(0, tag, message)) continue;
            if (tag == kLost) link_.AbandonLost(0);
            (tag == kSplit ? split_ : cancel_) = true;
            GivenWork given;
            if (tag == kSplit && giving_.Give(given)) {
                link_.Send(0, kGiven, EncodeGiven(given));
                toldLoad_ = 0;  // rank 0 counts nothing left here
            }
        }
        if (now - lastLoad_ < std::chrono::milliseconds(10)) return;
        lastLoad_ = now;
        const std::int32_t load = giving_.Unread();
        if (load != toldLoad_) link_.Send(0, kLoad, EncodeLoad(toldLoad_ = load));
    }

    Link& link_;
    mutable ShareGiving giving_;
    mutable std::chrono::steady_clock::time_point last_{};
    mutable std::chrono::steady_clock::time_point lastLoad_{};
    mutable std::int32_t toldLoad_ = 0;
    mutable bool split_ = false;
    mutable bool cancel_ = false;
};

// Walks one batch of shares, each from the pace the last ended at, the rest side by side once
// the file system is found slow; the results message for rank 0.
std::string WalkBatch(platform::MessageResponder& boxes, Link& link, const WalkBegin& begin,
                      const tally::ExcludeRules& excludes, const std::vector<ShareOrder>& orders,
                      int scanThreads, RankZeroPoll& poll, tally::WalkPace& pace) {
    ShareStatus status = ShareStatus::Walked;
    ResultsWriter out(ShareStatus::Walked);
    std::vector<std::int32_t> returned;
    tally::DirectoryResult table;
    tally::ShareEnd end;
    end.Pace = pace;
    const std::function<bool()> split = [&poll] { return poll.Split(); };
    poll.NextBatch();
    for (std::size_t k = 0; k < orders.size(); ++k) {
        const ShareOrder& order = orders[k];
        if (status != ShareStatus::Walked || poll.Split()) {
            if (!poll.Giving().UnbegunGiven()) returned.push_back(order.Id);
            continue;
        }
        if (end.Pace.Slow && orders.size() - k >= 2) {
            status =
                WalkSideBySide(boxes, link, begin, excludes, orders, k, scanThreads, end.Pace, out);
            break;
        }
        std::vector<std::int32_t> unbegun;
        for (std::size_t later = k + 1; later < orders.size(); ++later)
            unbegun.push_back(orders[later].Id);
        poll.Giving().Begin(order.Id, order.Below, std::move(unbegun));
        const tally::Outcome outcome =
            tally::ScanShare(boxes, table, {begin.Start, order.Below}, begin.Counting, poll,
                             scanThreads, &excludes, split, end);
        if (outcome == tally::Outcome::Done)
            out.AddWalked(order.Id, table, end);
        else
            status =
                outcome == tally::Outcome::Cancelled ? ShareStatus::Cancelled : ShareStatus::Failed;
    }
    pace = end.Pace;
    if (status != ShareStatus::Walked) return ResultsWriter(status).Bytes();
    for (const std::int32_t id : returned) out.AddReturned(id);
    return out.Bytes();
}

// One walk, from its beginning to rank 0's end of it.
void ServeWalk(platform::MessageResponder& boxes, Link& link, const WalkBegin& begin,
               int scanThreads) {
    tally::ExcludeRules excludes;
    for (const std::string& pattern : begin.Excludes) excludes.Add(pattern);
    RankZeroPoll poll(link);
    tally::WalkPace pace;
    link.Send(0, kResults, ResultsWriter(ShareStatus::Walked).Bytes());  // ready for work
    std::vector<ShareOrder> orders;
    for (;;) {
        const Message message = FromRankZero(link);
        switch (message.Tag) {
            case kShares:
                if (!DecodeShares(message.Bytes, orders))
                    link.Abandon("A list of shares came damaged.");
                link.Send(0, kResults,
                          WalkBatch(boxes, link, begin, excludes, orders,
                                    begin.Threads >= 0 ? begin.Threads : scanThreads, poll, pace));
                break;
            case kEnd:
                return;
            default:
                break;  // a split or cancel that came after its batch was sent
        }
    }
}

}  // namespace

ServedEnd ServeShares(platform::MessageResponder& boxes, Link& link, int scanThreads) {
    for (;;) {
        const Message message = FromRankZero(link);
        if (message.Tag == kQuit) {
            // A rank lost: the run failed, here too.
            const bool lost = message.Bytes != std::string(1, '\0');
            return {lost ? 1 : 0, lost};
        }
        if (message.Tag != kBegin) continue;
        WalkBegin begin;
        if (!DecodeBegin(message.Bytes, begin))
            link.Abandon("The beginning of a walk came damaged.");
        ServeWalk(boxes, link, begin, scanThreads);
    }
}

}  // namespace cluster_walk
