#pragma once
// The one sequence of the command line's run, and the buttons' work it shares: the
// switches applied to the settings, then the path (or the comparison, or the combination)
// run as the buttons would run it, the result written, shown or printed, and the batch
// run's end. The host walks, points and shows (see RunHost).

#include <QString>
#include <QStringList>
#include <vector>

#include "command_run/command_line.h"
#include "command_run/run_host.h"
#include "command_run/run_settings.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "results_file/compare_run.h"
#include "results_file/results_file.h"
#include "script_output/unreadable_note.h"
#include "tally/dir_table.h"

namespace command_run {

// What a run of the command line came to: the boxes it showed, in order, and so its exit
// status.
struct RunOutcome {
    std::vector<platform::MessageBoxCall> Shown;
    // 1 when a warning or an error was shown, else 0.
    [[nodiscard]] int ExitStatus() const { return platform::WarningOrErrorAmong(Shown) ? 1 : 0; }
};

class CommandRun {
public:
    // host: where the run walks and shows; result: the one result, the host's; services:
    // what it asks of the process (its numbers and sizes are read and written in the
    // regional settings, its hourglass shown on the desktop, its boxes told). All outlive
    // the run.
    CommandRun(RunHost& host, tally::DirectoryResult& result, const platform::Services& services)
        : host_(host),
          result_(result),
          shown_(services.Messages),
          services_(platform::WithMessages(services, shown_)) {}
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;

    // What the run's work is handed: the services given, with every box kept as it is shown
    // (so that a run knows what it showed). The host walks with these.
    const platform::Services& Services() const { return services_; }

    RunSettings& Settings() { return settings_; }
    const RunSettings& Settings() const { return settings_; }
    // What the command line's switches ask for while they are in force.
    const CommandOptions& Command() const { return command_; }

    // Runs the command line (ReadRunCommandLine) with the settings as they stand; nothing
    // of it when a file it names is on a drive that does not answer (said first).
    // silentWorkingDirectory: the working directory when its file system did not answer,
    // which is said first. batch: there is no user, so every unknown switch is noted, a
    // path that names nothing is an error, and the run ends (host.EndRun) after the note
    // on what could not be read. The switches stay in force until EndCommandLine. Returns
    // the boxes shown until the run returned (each one shown as it came, too).
    [[nodiscard]] RunOutcome Run(const CommandOptions& command, bool batch,
                                 const QString& silentWorkingDirectory);
    void EndCommandLine() { command_ = {}; }

    // Start: walks the host's directory with the settings and shows the result.
    void Start();
    // Open: reads a results file (or an export; "-": one on standard input), sorts and
    // shows it; with an empty name the host asks for the file.
    void OpenResultsFile(const QString& name);
    // The comparison of kind; fromCommandLine: its files are the command line's.
    void Compare(results_file::CompareKind kind, bool fromCommandLine);
    // Fills the cluster size setting for the drive of the host's directory; interactive:
    // the Detect button, which may ask and tell.
    void DetectClusterSize(bool interactive);

private:
    void RunCommandLine(const CommandOptions& command, const QString& silentWorkingDirectory);
    // kind: what path names.
    void RunCommandPath(const QString& path, PathKind kind);
    // path: a directory, as the run has found.
    void WalkCommandPath(const QString& path);
    // --combine: the subtrees' results put into the top result, which is then shown.
    void CombineCommandFiles();
    // The listing filter of the setting becomes the result's; false when its text is
    // refused.
    bool TakeListingFilter();
    // The error for a command path that is no directory (with a window, only for one that
    // cannot be reached).
    [[nodiscard]] tally::Outcome ReadNamingFile(const QString& file, tally::Counting counting,
                                                const results_file::ReadWatch& watch);
    void ShowNoDirectory(const QString& path);
    // The command line's --export of a directory; true when the walk is also to be made
    // into a result (something else was asked for it).
    bool WriteCommandExport(const QString& directory);
    // The result written as the command line's -V or --format ask.
    void WriteCommandOutput();
    // Nothing for an empty table; with -V or --format, writes the result to that file (or
    // standard output) instead of showing it (and ends the run with -X), unless -P asks
    // for a print too; else shows it (printed once with -P), then ends the run with -X and
    // lifts -Z.
    void ShowResults();

    RunHost& host_;
    tally::DirectoryResult& result_;
    platform::ShownMessages shown_;
    const platform::Services services_;
    RunSettings settings_;
    CommandOptions command_;
    bool batch_ = false;
    script_output::UnreadableDirectories unreadable_;  // of the command line's walk
};

// The message of a drive that is not ready or does not answer.
void ShowDriveNotAnswering(platform::MessageResponder& boxes, const QString& drive);

}  // namespace command_run
