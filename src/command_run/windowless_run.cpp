/*
 * Makes a whole run under a QCoreApplication: the command line is read first, a mistake ends the
 * run with status 2, and otherwise a WindowlessHost carries the command out. The host and its
 * CommandRun refer to each other: Run passes the command to run_, which is given the host to call
 * back for walks, progress and the current directory. Both are given the same result_, and the
 * host reaches the probe and the message boxes through run_.Services().
 */
#include "command_run/windowless_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <memory>
#include <optional>

#include "command_run/batch_mode.h"
#include "command_run/command_run.h"
#include "command_run/terminal_progress.h"
#include "platform/drives.h"
#include "platform/fs_probe.h"
#include "platform/message_box.h"
#include "platform/name_text.h"
#include "platform/regional.h"
#include "platform/services.h"

namespace command_run {

namespace {

// A batch walk whose progress is not shown; nobody cancels it.
class UnwatchedProgress : public tally::WalkProgress {
public:
    void SetCaption(std::string_view) override {}
    void SetCaption(const tally::DirectoryCaption&) override {}
    void RepaintNow() override {}
    bool CancelRequested() const override { return false; }
};

// The run's host without a window: the directory it points at starts as the working
// directory (the root when that is none), walks are made at once, results are only
// written. A line of progress on the terminal is erased by terminal before a box.
class WindowlessHost : public RunHost {
public:
    // run_ gets *this while the host is still being built: result_ and the pointers above it exist
    // by then, but unwatched_ and the two strings do not, so CommandRun's constructor must not
    // call back into the host.
    WindowlessHost(tally::TreeScanner* scanner, const platform::Services& services,
                   TerminalBoxes& terminal)
        : scanner_(scanner), terminal_(terminal), run_(*this, result_, services) {
        const QString working = platform::AbsolutePath(QStringLiteral("."));
        const platform::PathAnswer start = platform::AskPathKind(services.Probe, working);
        // A working directory that does not answer is kept for Run to hand on, and directory_ then
        // becomes the root, as for one that is no directory. If the root is not found to be a
        // directory either, directory_ stays empty.
        if (start == platform::PathAnswer::Silent) silentWorkingDirectory_ = working;
        if (start == platform::PathAnswer::Directory)
            directory_ = working;
        else
            PointAt(QDir::rootPath(), false);
    }

    [[nodiscard]] RunOutcome Run(const CommandOptions& command) {
        return run_.Run(command, true, silentWorkingDirectory_);
    }

    tally::Outcome Walk(const WalkRequest& r) override {
        // Lives until Walk returns, so the progress outlasts the walk that reports to it.
        std::optional<TerminalProgress> shown;
        if (ShowsProgress(run_.Command().Progress))
            shown.emplace(StandardErrorTerminal(), terminal_);
        // The two progress classes differ, so both are cast to their common base for the
        // conditional to bind a reference without a copy.
        tally::WalkProgress& progress = shown ? static_cast<tally::WalkProgress&>(*shown)
                                              : static_cast<tally::WalkProgress&>(unwatched_);
        return tally::RunTotalling(run_.Services().Messages, run_.Services().Probe, result_,
                                   r.StartDir, r.Counting, r.Sort, progress, r.Threads, r.Excludes,
                                   scanner_, r.Facts);
    }
    std::unique_ptr<WorkProgress> ShowWorkProgress() override {
        // The caller must accept nullptr, which means that no progress is shown.
        if (!ShowsProgress(run_.Command().Progress)) return nullptr;
        return std::make_unique<TerminalProgress>(StandardErrorTerminal(), terminal_);
    }
    bool PointAt(const QString& path, bool found) override {
        if (path.isEmpty()) return false;
        const QString clean = platform::AbsolutePath(path);
        // With found true the caller vouches for the path and the file system is not asked. A
        // refusal leaves directory_ as it was.
        if (!found &&
            platform::AskPathKind(run_.Services().Probe, clean) != platform::PathAnswer::Directory)
            return false;
        directory_ = clean;
        return true;
    }
    QString CurrentDirectory() const override { return directory_; }
    QString CurrentDrive() const override {
        return platform::DriveOf(run_.Services().Probe, directory_);
    }
    void Display(const view::DisplayUnits&, bool) override {}
    void ShowSettings(const RunSettings&) override {}
    std::optional<QString> AskResultsFile(const QString&) override { return std::nullopt; }
    // There is no window to show the help in.
    void ShowHelp() override {}
    void EndRun() override {}

private:
    tally::TreeScanner* scanner_;
    TerminalBoxes& terminal_;
    // Declared before run_, so that it exists when run_ is constructed with it and is destroyed
    // after it.
    tally::DirectoryResult result_;
    CommandRun run_;
    UnwatchedProgress unwatched_;
    QString directory_;
    QString silentWorkingDirectory_;
};

}  // namespace

int RunWithoutWindow(int argc, char** argv, platform::ProbeSession& probe,
                     tally::TreeScanner* scanner) {
    KeepStandardErrorForMessages();
    // Qt keeps a reference to argc and may take out arguments it knows itself, so the command line
    // below is read from what is left.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
    const platform::RegionalSettings regional = platform::SystemRegional();
    const CommandOptions command =
        ReadRunCommandLine(platform::ArgumentTexts(argc, argv), regional, probe);
    if (TellRunMistake(probe, command, true)) return 2;
    // These locals come before host, which uses them, so they are destroyed after it.
    platform::BatchResponder batch;
    TerminalBoxes boxes(batch);
    platform::NoDesktop desktop;
    platform::NoDialogs dialogs;
    WindowlessHost host(scanner, {regional, desktop, dialogs, boxes, probe}, boxes);
    return host.Run(command).ExitStatus();
}

}  // namespace command_run
