#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "../testing/bind_mount.h"
#include "../testing/hostile_tree.h"
#include "../testing/permission_override.h"
#include "../testing/recording_progress.h"
#include "../testing/scripted_messages.h"
#include "tally/tree_walk.h"

using tally::DirectoryResult;
using tally::Outcome;
using tally::SizeValue;

namespace {

class WalkShareTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }
    std::string Root() const { return tmp_.path().toStdString() + "/tree"; }

    // Walks the share below, ending after `most` directories (0: all); the first record not
    // read.
    std::int32_t Walk(const std::string& below, int most = 0, int threads = 0) {
        int taken = 0;
        tally::ShareEnd end;
        const std::function<bool()> split = [&] { return most > 0 && ++taken >= most; };
        testing_support::ScriptedMessages messages;
        EXPECT_EQ(tally::ScanShare(messages, share_, {Root(), below},
                                   tally::Counting{SizeValue::Narrow(4096)}, progress_, threads,
                                   &excludes_, split, end),
                  Outcome::Done);
        return end.UnreadFrom;
    }
    // The whole walk of the directory below, as one walk of it makes it.
    void WalkWhole(const std::string& below, const tally::ExcludeRules& excludes) {
        testing_support::ScriptedMessages messages;
        platform::ProbeSession probe;
        ASSERT_EQ(
            tally::RunTotalling(messages, probe, whole_, Root() + "/" + below,
                                {SizeValue::Narrow(4096)}, std::nullopt, progress_, 0, &excludes),
            Outcome::Done);
    }

    QTemporaryDir tmp_;
    testing_support::HostileTree tree_{tmp_.path().toStdString() + "/tree"};
    testing_support::RecordingProgress progress_;
    tally::ExcludeRules excludes_;
    DirectoryResult share_;
    DirectoryResult whole_;
};

// A share walked whole holds the records and own figures of a walk started there, names as
// on disk; threads or none, and a path pattern matched from the walk's start.
TEST_F(WalkShareTest, AShareWalkedWholeIsTheWalkOfItsDirectory) {
    excludes_.Add("deep/d/D/d");
    tally::ExcludeRules fromThere;
    fromThere.Add("D/d");
    for (int threads : {0, 3}) {
        const std::int32_t unreadFrom = Walk("deep/d", 0, threads);
        EXPECT_EQ(unreadFrom, share_.LastIndex() + 1);
        WalkWhole("deep/d", fromThere);
        ASSERT_EQ(share_.LastIndex(), whole_.LastIndex()) << threads;
        ASSERT_EQ(share_.LastIndex(), 2) << "deep/d/D/d is left out, and counts as a directory";
        for (std::int32_t i = 0; i <= share_.LastIndex(); ++i) {
            EXPECT_EQ(share_.Record(i).OwnFiles, whole_.Record(i).OwnFiles);
            EXPECT_EQ(share_.Record(i).OwnSize, whole_.Record(i).OwnSize);
            EXPECT_EQ(share_.Record(i).Name.View(), whole_.Record(i).Name.View());
        }
    }
    Walk("WINDOWS");
    EXPECT_EQ(share_.Record(1).Name.View(), "SYSTEM.OLD") << "the on-disk name, not the shown one";
}

// A share begun where a walk on a slow file system ended (its threads grown, the files of
// every directory shared out in small blocks) reads the same records, and ends at that pace.
TEST_F(WalkShareTest, AShareBegunAtASlowPaceReadsTheSame) {
    WalkWhole("", {});
    for (const tally::WalkPace begun : {tally::WalkPace{}, tally::WalkPace{6, true}}) {
        tally::ShareEnd end;
        end.Pace = begun;
        testing_support::ScriptedMessages messages;
        ASSERT_EQ(
            tally::ScanShare(
                messages, share_, {Root(), ""}, tally::Counting{SizeValue::Narrow(4096)}, progress_,
                tally::ScanThreadsByWaitingFrom(1), &excludes_, [] { return false; }, end),
            Outcome::Done);
        EXPECT_EQ(end.Pace.Slow, begun.Slow);
        EXPECT_GE(end.Pace.Threads, std::max(begun.Threads, 1));
        ASSERT_EQ(share_.LastIndex(), whole_.LastIndex()) << begun.Slow;
        for (std::int32_t i = 0; i <= share_.LastIndex(); ++i) {
            EXPECT_EQ(share_.Record(i).OwnFiles, whole_.Record(i).OwnFiles) << i;
            EXPECT_EQ(share_.Record(i).OwnSize, whole_.Record(i).OwnSize) << i;
            EXPECT_EQ(share_.Record(i).Parent, whole_.Record(i).Parent) << i;
            if (i > 0) {
                EXPECT_EQ(share_.Record(i).Name.View(), whole_.Record(i).Name.View()) << i;
            }
        }
    }
}

// A split ends the share at a directory: the records after it are found and not read.
TEST_F(WalkShareTest, ASplitLeavesTheRestFoundButNotRead) {
    const std::int32_t unreadFrom = Walk("", 2);
    EXPECT_EQ(unreadFrom, 2);
    EXPECT_GT(share_.LastIndex(), 2) << "the start's subdirectories are all found";
    EXPECT_EQ(share_.Record(2).Parent, 0);
}

// The share's own directory is entered only where the walk from its parent enters it.
TEST_F(WalkShareTest, TheSharesDirectoryIsEnteredAsFromItsParent) {
    excludes_.Add("crowded");
    // As root, a mount point too (another directory bound onto an empty one).
    const testing_support::BindMount mount(Root() + "/WINDOWS", Root() + "/empty");
    const testing_support::WithoutPermissionOverride asAnyUser;
    struct Case {
        const char* Below;
        std::uint8_t Marks;
    };
    for (const Case& c :
         {Case{"crowded", 0}, Case{"link-to-dir", 0}, Case{"locked", tally::kMarkReadError},
          Case{"no-such", 0}, Case{"empty", 0}}) {
        EXPECT_EQ(Walk(c.Below), 1) << c.Below;
        ASSERT_EQ(share_.LastIndex(), 0) << c.Below;
        EXPECT_EQ(share_.Record(0).OwnFiles, 0) << c.Below;
        EXPECT_EQ(share_.Record(0).Marks, c.Marks) << c.Below;
    }
}

}  // namespace
