#pragma once
// The progress of a walk or a read without a window, on standard error as ncdu and gdu
// show theirs: one line, rewritten in place, of the directories and files so far, their
// bytes and the directory being read (of a read: the bytes read and the file), erased when
// the work ends.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "command_run/work_progress.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "tally/tree_walk.h"

namespace command_run {

// Where the line goes, the clock it is timed by and the width it is cut to.
struct ProgressTerminal {
    std::function<void(std::string_view)> Write;
    platform::SteadyNow Now;
    std::function<int()> Columns;
};
// Standard error, the steady clock and the terminal's width (COLUMNS, else 80, when it is
// no terminal).
ProgressTerminal StandardErrorTerminal();

// Whether a walk or a read shows its progress: as --progress or --no-progress ask, else when
// standard error is a terminal (not under cron, in a pipe or into a file).
bool ShowsProgress(std::optional<bool> asked);

class TerminalProgress;

// The boxes of a run that shows its progress on a terminal: the progress line on it, if
// any, is erased first, then next answers (tells the box on standard error).
class TerminalBoxes : public platform::MessageResponder {
public:
    explicit TerminalBoxes(platform::MessageResponder& next) : next_(next) {}
    TerminalBoxes(const TerminalBoxes&) = delete;
    TerminalBoxes& operator=(const TerminalBoxes&) = delete;

    platform::MsgAnswer Answer(const platform::MessageBoxCall& call) override;

private:
    friend class TerminalProgress;
    platform::MessageResponder& next_;
    TerminalProgress* shown_ = nullptr;  // the progress whose line may be on the terminal
};

// Nothing is shown for the first half second, so that a short walk leaves no trace; then
// the line at most ten times a second, as the walk reaches a directory. A message box of
// the run (told through boxes, on standard error) first erases the line. The line is erased
// when the walk ends (the empty caption) and at the latest when the object goes.
class TerminalProgress : public tally::WalkProgress, public WorkProgress {
public:
    TerminalProgress(ProgressTerminal terminal, TerminalBoxes& boxes);
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    static constexpr std::chrono::milliseconds kFirstAfter{500};
    static constexpr std::chrono::milliseconds kEvery{100};

    void SetCaption(std::string_view text) override;
    void SetCaption(const tally::DirectoryCaption& caption) override;
    void RepaintNow() override {}
    bool CancelRequested() const override { return false; }
    void Reading(std::string_view path, std::int64_t bytesRead) override;
    void Walking(std::int64_t directories, std::int64_t files, std::int64_t bytes,
                 std::string_view path) override;

private:
    friend class TerminalBoxes;
    // Whether a line is due now, and if so, that it is being drawn.
    bool Due();
    // Draws what the line says (ASCII), then as much of the end of path (its bytes) as
    // fits.
    void Show(std::string figures, std::string_view path);
    void ShowWalk(std::int64_t directories, std::int64_t files, std::int64_t bytes,
                  std::string_view path);
    std::string Line(std::string figures, std::string_view path) const;
    void Erase();

    ProgressTerminal terminal_;
    std::chrono::steady_clock::time_point started_;
    std::optional<std::chrono::steady_clock::time_point> drawn_;  // when last written
    std::size_t shownLength_ = 0;  // characters on the line now (0: nothing shown)
    // The directories read so far (the records before the one being read) and their files.
    std::int32_t directories_ = 0;
    std::int64_t files_ = 0;
    long double bytes_ = 0;
    TerminalBoxes& boxes_;
    TerminalProgress* const before_;  // the progress the boxes erased before this one
};

}  // namespace command_run
