#pragma once
// What a run of the command line needs of the one it runs in: the main window (its
// progress dialog, directory list, results window and dialogs) or the window-less run (the
// walk itself, and nothing to show).

#include <QString>
#include <memory>
#include <optional>

#include "command_run/run_settings.h"
#include "command_run/walk_request.h"
#include "command_run/work_progress.h"
#include "script_output/treemap_svg.h"
#include "tally/outcome.h"
#include "view/text/display_units.h"

namespace command_run {

class RunHost {
public:
    virtual ~RunHost() = default;
    // Walks request.StartDir into the run's result; the walk's outcome once it has ended.
    virtual tally::Outcome Walk(const WalkRequest& request) = 0;
    // What shows how far a read or an export's walk has come while it lasts (it is gone
    // when the work ends); nullptr: it is not shown.
    virtual std::unique_ptr<WorkProgress> ShowWorkProgress() { return nullptr; }
    // Points at directory (the drive box and directory list, as the user would); false,
    // with nothing changed, when it is no directory. found: the run has just found it to
    // be a directory, so its file system need not be asked again.
    virtual bool PointAt(const QString& directory, bool found) = 0;
    // The directory pointed at, and the drive (mount point) it is on.
    virtual QString CurrentDirectory() const = 0;
    virtual QString CurrentDrive() const = 0;
    // Shows the run's result with units until it is closed; printed once with printOnce.
    virtual void Display(const view::DisplayUnits& units, bool printOnce) = 0;
    // The run changed its settings: they are shown where the user sees them.
    virtual void ShowSettings(const RunSettings& settings) = 0;
    // Asks for a results file with the open dialog, titled title (empty: its own title);
    // nullopt when none is chosen.
    virtual std::optional<QString> AskResultsFile(const QString& title) = 0;
    // Opens the help at the main window's topic (-?).
    virtual void ShowHelp() = 0;
    // Writes the treemap as PNG; nullptr where the run cannot (without Qt Gui).
    virtual script_output::TreemapPngWriter TreemapPng() const { return nullptr; }
    // Ends the run: -X, or the end of a batch run.
    virtual void EndRun() = 0;
};

}  // namespace command_run
