/*
 * Walks a fixture tree in one pass, then again as separate shares, and expects the results file
 * put together from the shares to match that of the single walk. A queue of share ids drives the
 * second walk: a share is scanned below the path the store gives for its id, and storing its
 * results or its given work yields the ids to walk next. Once the queue has run dry, the store
 * builds one table, which is rolled up and given its making before it is written. The last tests
 * check that share messages survive encoding and that cut, repeated or unknown ones are refused.
 */
#include "cluster_walk/share_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <deque>

#include "../testing/hostile_tree.h"
#include "../testing/recording_progress.h"
#include "../testing/scripted_messages.h"
#include "../testing/test_services.h"
#include "cluster_walk/share_giving.h"
#include "cluster_walk/share_messages.h"
#include "results_file/results_file.h"
#include "tally/roll_up.h"
#include "tally/tree_walk.h"

using tally::DirectoryResult;
using tally::Outcome;

namespace {

// The bytes of a results file after its header's time and free space.
QByteArray RecordsOf(const DirectoryResult& r, const QString& file) {
    // A fatal assertion can't be used in a function that returns a value, so these checks only
    // record a failure and the test goes on.
    EXPECT_EQ(results_file::WriteResultsFile(testing_support::TestServices().Get(), r, file),
              Outcome::Done);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // A file shorter than 22 bytes gives an empty array, so two failed writes would compare equal;
    // the checks above are what reports them.
    return f.readAll().mid(22);
}

class ShareStoreTest : public ::testing::TestWithParam<bool> {
protected:
    // A fatal failure here keeps the test body from running without a directory.
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }
    std::string Root() const { return tmp_.path().toStdString() + "/tree"; }

    // Must stay declared before tree_, whose initializer uses this path. Members are destroyed in
    // reverse, so the tree goes before the directory that holds it.
    QTemporaryDir tmp_;
    testing_support::HostileTree tree_{tmp_.path().toStdString() + "/tree"};
    testing_support::RecordingProgress progress_;
};

// Shares walked apart, each ended after a few directories, sent as messages and laid out
// again give the results file of one walk byte for byte: counting by clusters and as
// space on disk (the hard links of the fixture then fall into different shares).
TEST_P(ShareStoreTest, SharesLaidOutGiveTheWholeWalk) {
    const tally::Counting counting{tally::SizeValue::Narrow(4096), GetParam()};
    tally::ExcludeRules excludes;
    excludes.Add("deep/d/D/d/D");
    excludes.Add("c1?");
    DirectoryResult whole;
    testing_support::ScriptedMessages messages;
    platform::ProbeSession probe;
    ASSERT_EQ(tally::RunTotalling(messages, probe, whole, Root(), counting, std::nullopt, progress_,
                                  0, &excludes),
              Outcome::Done);

    cluster_walk::ShareStore store;
    // Share 0 is the start of the walk: a new store knows it without being told, and further ids
    // come out of Store.
    std::deque<std::int32_t> queue{0};
    DirectoryResult table;
    tally::ShareEnd end;
    int shares = 0;
    while (!queue.empty()) {
        const std::int32_t id = queue.front();
        queue.pop_front();
        int taken = 0;
        // False twice, then true from the third call on; the count starts afresh for each share.
        const std::function<bool()> split = [&taken] { return ++taken >= 3; };
        ASSERT_EQ(tally::ScanShare(messages, table, {Root(), store.Below(id)}, counting, progress_,
                                   2, &excludes, split, end),
                  Outcome::Done);
        // The results go through bytes and back before they are stored, so the message format is
        // tested along with the store. One AddWalked call makes one share, found at read[0].
        cluster_walk::ResultsWriter out(cluster_walk::ShareStatus::Walked);
        out.AddWalked(id, table, end);
        cluster_walk::ShareStatus status{};
        std::vector<cluster_walk::ReadShare> read;
        ASSERT_TRUE(cluster_walk::DecodeResults(out.Bytes(), status, read));
        std::vector<std::int32_t> found;
        ASSERT_TRUE(store.Store(read.at(0), found));
        queue.insert(queue.end(), found.begin(), found.end());
        ++shares;
    }
    // Without this check a split that never took effect would pass, as a single share would
    // trivially equal the whole walk.
    EXPECT_GT(shares, 10);
    DirectoryResult spread;
    tally::BeginWalkResult(probe, spread, Root());
    ASSERT_TRUE(store.Build(spread));
    tally::RollUp(spread);
    spread.SetMaking(tally::WalkMaking(counting, &excludes));  // as the run's walk says
    EXPECT_EQ(RecordsOf(spread, tmp_.filePath("spread.qmf")),
              RecordsOf(whole, tmp_.filePath("whole.qmf")));
    EXPECT_EQ(spread.Header().MaxLevel, whole.Header().MaxLevel);
}

// A share's walk as a rank walks it when asked to split while it reads its second
// directory: it gives what it found and did not read at once, then ends after that
// directory.
class SplitWhileReading : public tally::WalkProgress {
public:
    explicit SplitWhileReading(cluster_walk::ShareGiving& giving) : giving_(giving) {}
    void SetCaption(std::string_view) override {}
    void SetCaption(const tally::DirectoryCaption& caption) override {
        giving_.At(caption);
        ++captions_;
    }
    void RepaintNow() override {}
    // The walk's poll for a cancel serves as the moment to give work away. It runs in a const
    // method, hence the mutable members. Give is tried again at each poll during the second
    // directory until it succeeds, then no more. The answer stays false, so the walk ends through
    // Split() and not as cancelled.
    bool CancelRequested() const override {
        if (captions_ == 2 && !split_) split_ = giving_.Give(Given);
        return false;
    }
    bool Split() const { return split_; }

    mutable cluster_walk::GivenWork Given;

private:
    cluster_walk::ShareGiving& giving_;
    int captions_ = 0;
    mutable bool split_ = false;
};

// Shares that give directories away in the middle of a directory, their own records
// stored only after the shares given were walked and stored, give the whole walk too.
TEST_P(ShareStoreTest, SharesGivenInTheMiddleOfADirectoryGiveTheWholeWalk) {
    const tally::Counting counting{tally::SizeValue::Narrow(4096), GetParam()};
    DirectoryResult whole;
    testing_support::ScriptedMessages messages;
    platform::ProbeSession probe;
    ASSERT_EQ(tally::RunTotalling(messages, probe, whole, Root(), counting, std::nullopt, progress_,
                                  0, nullptr),
              Outcome::Done);
    cluster_walk::ShareStore store;
    std::deque<std::int32_t> queue{0};
    std::vector<std::string> later;  // results of shares that gave, stored last
    DirectoryResult table;
    tally::ShareEnd end;
    int gave = 0;
    while (!queue.empty() || !later.empty()) {
        std::vector<std::int32_t> found;
        cluster_walk::ShareStatus status{};
        std::vector<cluster_walk::ReadShare> read;
        // Held results are stored only when no share is left to walk, the latest first. Storing
        // one may yield new ids, and these are walked before the next held result is taken.
        if (queue.empty()) {
            ASSERT_TRUE(cluster_walk::DecodeResults(later.back(), status, read));
            ASSERT_TRUE(store.Store(read.at(0), found));
            later.pop_back();
            queue.insert(queue.end(), found.begin(), found.end());
            continue;
        }
        const std::int32_t id = queue.front();
        queue.pop_front();
        cluster_walk::ShareGiving giving;
        giving.Begin(id, store.Below(id), {});
        // One object is both the scan's progress and the source of its split: a poll that gives
        // work sets the flag that the function below reads.
        SplitWhileReading poll(giving);
        const std::function<bool()> split = [&poll] { return poll.Split(); };
        ASSERT_EQ(tally::ScanShare(messages, table, {Root(), store.Below(id)}, counting, poll, 0,
                                   nullptr, split, end),
                  Outcome::Done);
        cluster_walk::ResultsWriter out(cluster_walk::ShareStatus::Walked);
        out.AddWalked(id, table, end);
        if (poll.Given.Id == id) {
            const cluster_walk::GivenWork& given = poll.Given;
            // Work given away must not start before the point where this share stopped reading, or
            // a directory would be covered twice.
            EXPECT_GE(given.From, end.UnreadFrom);
            // The given paths become shares while the giver's own results are still unstored.
            // Repeating the same call must fail, or the same directories would be queued again.
            ASSERT_TRUE(store.Give(id, given.From, given.Paths, found));
            EXPECT_FALSE(store.Give(id, given.From, given.Paths, found)) << "given twice";
            gave += given.Paths.empty() ? 0 : 1;
            // Put at the front, so the given shares are walked ahead of those already waiting.
            queue.insert(queue.begin(), found.begin(), found.end());
            later.push_back(out.Bytes());
            continue;
        }
        ASSERT_TRUE(cluster_walk::DecodeResults(out.Bytes(), status, read));
        ASSERT_TRUE(store.Store(read.at(0), found));
        queue.insert(queue.end(), found.begin(), found.end());
    }
    EXPECT_GE(gave, 1);
    DirectoryResult spread;
    tally::BeginWalkResult(probe, spread, Root());
    ASSERT_TRUE(store.Build(spread));
    tally::RollUp(spread);
    spread.SetMaking(tally::WalkMaking(counting, nullptr));
    EXPECT_EQ(RecordsOf(spread, tmp_.filePath("spread.qmf")),
              RecordsOf(whole, tmp_.filePath("whole.qmf")));
}

// Bool() runs each of these tests with false and with true, the value that goes into Counting.
INSTANTIATE_TEST_SUITE_P(ClustersAndSpaceOnDisk, ShareStoreTest, ::testing::Bool());

// What a rank gives at once travels whole; a damaged message is refused.
TEST(ShareMessagesTest, GivenWorkTravelsWhole) {
    const cluster_walk::GivenWork given{7, 3, {"a/b", "a/c d", ""}, {11, 12}};
    cluster_walk::GivenWork read;
    const std::string bytes = cluster_walk::EncodeGiven(given);
    ASSERT_TRUE(cluster_walk::DecodeGiven(bytes, read));
    EXPECT_EQ(read.Id, 7);
    EXPECT_EQ(read.From, 3);
    EXPECT_EQ(read.Paths, given.Paths);
    EXPECT_EQ(read.Unbegun, given.Unbegun);
    // With its last 9 bytes gone the message is incomplete and must not decode.
    EXPECT_FALSE(cluster_walk::DecodeGiven(bytes.substr(0, bytes.size() - 9), read));
    std::int32_t load = 0;
    ASSERT_TRUE(cluster_walk::DecodeLoad(cluster_walk::EncodeLoad(40), load));
    EXPECT_EQ(load, 40);
    // A negative load can be encoded; it is the decoder that refuses it.
    EXPECT_FALSE(cluster_walk::DecodeLoad(cluster_walk::EncodeLoad(-1), load));
}

// A damaged or repeated share is refused.
TEST(ShareMessagesTest, DamagedResultsAreRefused) {
    DirectoryResult table;
    ASSERT_NE(tally::AddDirRecord(table, -1, 1, {}), nullptr);
    table.EditRecord(0).OwnFiles = 1;
    table.EditRecord(0).Marks = 0;
    cluster_walk::ResultsWriter out(cluster_walk::ShareStatus::Walked);
    // The end matches the table: one record, nothing unread and nothing left over, so storing it
    // creates no further shares.
    out.AddWalked(0, table, {1, {}, {}});
    cluster_walk::ShareStatus status{};
    std::vector<cluster_walk::ReadShare> read;
    const std::string& bytes = out.Bytes();
    EXPECT_FALSE(cluster_walk::DecodeResults(bytes.substr(0, bytes.size() - 1), status, read));
    ASSERT_TRUE(cluster_walk::DecodeResults(bytes, status, read));
    cluster_walk::ShareStore store;
    std::vector<std::int32_t> found;
    EXPECT_TRUE(store.Store(read.at(0), found));
    EXPECT_FALSE(store.Store(read.at(0), found)) << "stored twice";
    // Share 0 left nothing to walk, so id 5 was never handed out.
    read[0].Id = 5;
    EXPECT_FALSE(store.Store(read.at(0), found)) << "no such share";
}

}  // namespace
