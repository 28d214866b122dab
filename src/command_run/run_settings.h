#pragma once
// What a run works with: the settings the main window's option controls hold, as a value
// that the window-less run keeps alone and the main window reads from and shows in its
// controls; and the command line applied to it in the command line's order.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "command_run/command_line.h"
#include "platform/services.h"
#include "tally/counting.h"
#include "tally/exclude_rules.h"
#include "tally/sort_dirs.h"
#include "tally/tree_walk.h"
#include "view/text/display_units.h"

namespace command_run {

// Item numbers are those of the main window's groups; texts those of its fields. The
// defaults are the controls' own.
struct RunSettings {
    int SortItem = 0;                           // 0 name, 1 size, 2 files
    int DisplayItem = 0;                        // 0 bytes .. 3 GB
    int DecimalsItem = 0;                       // 0 .. 3 decimals
    QString FilterText = QStringLiteral("0");   // "Only List Directories Over"
    QString ClusterText = QStringLiteral("0");  // "Assume Cluster Size"
    bool SpaceOnDisk = false;
    int DetectMethodItem = 0;  // tally::kDetectByTestFile or kDetectFromOS
    bool AutoDetect = false;   // "Auto Detect on Drive Change"
    bool IncludeUnchanged = false;
    bool IncludeIncreases = true;
    bool IncludeDecreases = true;
    QString IncreaseText = QStringLiteral("0");
    QString DecreaseText = QStringLiteral("0");
    tally::ExcludeRules Excludes;                // what every walk leaves out
    int Threads = tally::kScanThreadsByWaiting;  // that read a walk's directories

    view::DisplayUnits Units(const platform::RegionalSettings& regional) const;
    std::optional<tally::SortKey> Sort() const { return tally::SortKeyOfItem(SortItem); }
    // How a walk counts: "Space on disk", or the cluster size of its field. False, after the
    // field's message, when that is needed and invalid.
    [[nodiscard]] bool CurrentCounting(const platform::Services& services,
                                       tally::Counting& counting) const;
    // The exclude patterns as given, one a line.
    QStringList ExcludePatterns() const;
    void SetExcludes(const QStringList& patterns);
};

// Detects the cluster size into settings.ClusterText with settings.DetectMethodItem, for
// the drive of the command line's directory (-U).
using DetectNow = std::function<void(RunSettings& settings)>;

// Applies what the command line's switches ask for to settings, in the command line's
// order: the units, sort, filter and "Space on disk"; an -L before the last -U; -U's
// method, auto-detect and detection (through detect); an -L after it; the method of the
// last -T or -E; the comparison's thresholds and include boxes (when any of -N -I -D is
// given, the three boxes are set to which were given); the exclude patterns, when given.
void ApplyCommandOptions(const CommandOptions& options, RunSettings& settings,
                         const DetectNow& detect);

}  // namespace command_run
