// The progress line of a walk without a window, on a clock and a terminal of the test's:
// nothing in the first half second, then at most ten lines a second, each rewriting the
// last, the path cut to the width, and the line erased at the end and before a message.
#include "command_run/terminal_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../testing/table_builder.h"

namespace {

using namespace std::chrono_literals;
using command_run::TerminalProgress;
using Clock = std::chrono::steady_clock;

std::string Blanks(std::size_t count) {
    return std::string(count, ' ');
}
// What erases a line of length characters.
std::string Erased(std::size_t length) {
    std::string text(1, '\r');
    text.append(length, ' ');
    text += '\r';
    return text;
}

class TerminalProgressTest : public ::testing::Test {
protected:
    // /data/ (a file of 100 bytes) holding "a" (2 files, 3000 bytes) and "b" (holding "deep
    // and long name").
    void SetUp() override {
        testing_support::BuildTable(
            r_, testing_support::FromTree(
                    {"",
                     1,
                     100,
                     {{"a", 2, 3000, {}}, {"b", 0, 0, {{"deep and long name", 4, 2048, {}}}}}}));
    }
    command_run::ProgressTerminal Terminal() {
        return {[this](std::string_view text) { written_.emplace_back(text); },
                [this] { return now_; }, [this] { return columns_; }};
    }
    // The run's boxes, told on standard error once the line is erased.
    platform::BatchResponder batch_;
    command_run::TerminalBoxes boxes_{batch_};

    void Reach(TerminalProgress& progress, std::int32_t index, Clock::duration after) {
        now_ += after;
        progress.SetCaption(tally::DirectoryCaption{&r_, index});
    }

    tally::DirectoryResult r_;
    std::vector<std::string> written_;
    Clock::time_point now_{};
    int columns_ = 80;
};

TEST_F(TerminalProgressTest, ShowsNothingInTheFirstHalfSecondThenAtMostTenLinesASecond) {
    TerminalProgress progress(Terminal(), boxes_);
    Reach(progress, 0, 0ms);
    Reach(progress, 1, 499ms);
    EXPECT_TRUE(written_.empty());
    Reach(progress, 2, 1ms);  // /data/b/: the start and a are read
    ASSERT_EQ(written_.size(), 1u);
    EXPECT_EQ(written_[0], "\r2 dirs, 3 files, 3.1K  /data/b/");
    Reach(progress, 3, 99ms);
    EXPECT_EQ(written_.size(), 1u);
    Reach(progress, 3, 1ms);
    ASSERT_EQ(written_.size(), 2u);
    EXPECT_EQ(written_[1], "\r3 dirs, 3 files, 3.1K  /data/b/deep and long name/");
    progress.SetCaption(std::string_view());
    ASSERT_EQ(written_.size(), 3u);
    EXPECT_EQ(written_[2], Erased(written_[1].size() - 1));
    // Erased once: the end of the object writes nothing more.
}

TEST_F(TerminalProgressTest, ThePathIsCutToTheWidthAndAShorterLineCoversTheLonger) {
    columns_ = 40;
    {
        TerminalProgress progress(Terminal(), boxes_);
        Reach(progress, 3, 600ms);
        ASSERT_EQ(written_.size(), 1u);
        // 39 columns: the counts, then the path's end after "...".
        EXPECT_EQ(written_[0], "\r3 dirs, 3 files, 3.1K  ...nd long name/");
        EXPECT_EQ(written_[0].size(), 1u + 39u);
        columns_ = 80;
        Reach(progress, 1, 100ms);
        ASSERT_EQ(written_.size(), 2u);
        // Blanks over the rest of the longer line.
        EXPECT_EQ(written_[1], "\r3 dirs, 3 files, 3.1K  /data/a/" + Blanks(39 - 31));
        columns_ = 10;
        Reach(progress, 1, 100ms);
        ASSERT_EQ(written_.size(), 3u);
        EXPECT_EQ(written_[2], "\r3 dirs, 3" + Blanks(31 - 9));
    }
    // Gone before the walk's end: the line goes with it.
    ASSERT_EQ(written_.size(), 4u);
    EXPECT_EQ(written_[3], Erased(9));
}

TEST_F(TerminalProgressTest, AReadShowsTheBytesReadAndItsFileAnExportWalkItsCounts) {
    TerminalProgress progress(Terminal(), boxes_);
    progress.Reading("/srv/home.json.gz", 4096);
    EXPECT_TRUE(written_.empty());
    now_ += 500ms;
    progress.Reading("/srv/home.json.gz", 1536 * 1024);
    ASSERT_EQ(written_.size(), 1u);
    EXPECT_EQ(written_[0], "\r1.5M read  /srv/home.json.gz");
    now_ += 50ms;
    progress.Reading("/srv/home.json.gz", 2048 * 1024);
    EXPECT_EQ(written_.size(), 1u);
    // A name's control bytes are shown escaped, never sent to the terminal.
    now_ += 50ms;
    progress.Reading("/srv/a\x1b[2Jb", 2048 * 1024);
    ASSERT_EQ(written_.size(), 2u);
    EXPECT_EQ(written_[1], "\r2.0M read  /srv/a\\x1b[2Jb" + Blanks(3));
    // The walk of an export, which keeps no table, tells its own counts.
    now_ += 100ms;
    progress.Walking(3, 10, 2048, "/srv/x/");
    ASSERT_EQ(written_.size(), 3u);
    EXPECT_EQ(written_[2], "\r3 dirs, 10 files, 2.0K  /srv/x/");
}

TEST_F(TerminalProgressTest, AMessageErasesTheLineFirstWhileTheProgressLives) {
    const auto tell = [this] {
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::MessageDlg(boxes_, "Walk ended", platform::MsgKind::Information,
                                       platform::MsgButtons::Ok),
                  platform::MsgAnswer::Ok);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Information: Walk ended\n");
    };
    {
        TerminalProgress progress(Terminal(), boxes_);
        Reach(progress, 1, 600ms);
        ASSERT_EQ(written_.size(), 1u);
        tell();
        ASSERT_EQ(written_.size(), 2u);
        EXPECT_EQ(written_[1], Erased(written_[0].size() - 1));
    }
    // Gone, the progress leaves the terminal to the boxes alone.
    const std::size_t before = written_.size();
    tell();
    EXPECT_EQ(written_.size(), before);
}

}  // namespace
