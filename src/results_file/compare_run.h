#pragma once
// The comparison command without its window: the two buttons and the command line give
// their inputs, the main window lends its open dialog, its directory list and the walk.

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "platform/services.h"
#include "results_file/read_watch.h"
#include "tally/counting.h"
#include "tally/dir_table.h"
#include "tally/exclude_rules.h"
#include "tally/outcome.h"
#include "tally/sort_dirs.h"

namespace results_file {

enum class CompareKind { TwoFiles, FileWithDisk };

struct CompareRequest {
    CompareKind Kind = CompareKind::TwoFiles;
    // From the command line: the names below are used and no dialog or question is shown.
    bool FromCommandLine = false;
    QString File1, File2;
    bool IncludeUnchanged = false;
    bool IncludeIncrease = true;
    bool IncludeDecrease = true;
    QString IncreaseText = QStringLiteral("0");  // "Only List Increases Over"
    QString DecreaseText = QStringLiteral("0");  // "Only List Decreases Over"
    // The walk's cluster size, and the one disk usage exports are read with; not used when
    // counting SpaceOnDisk.
    QString ClusterText = QStringLiteral("0");
    bool SpaceOnDisk = false;
    // What a walk of the disk leaves out (nullptr: nothing).
    const tally::ExcludeRules* Excludes = nullptr;
    // The command line chose the way of counting, or the excludes: they are used as given.
    // Otherwise the disk is walked, and an export as 2nd result read, the way the earlier
    // result was made when its file says so.
    bool CountingGiven = false;
    bool ExcludesGiven = false;
    std::optional<tally::SortKey> Sort = tally::SortKey::Name;  // none: left in name order
};

struct CompareHooks {
    // Asks for a results file with the open dialog, titled `title` when that is not empty
    // (the dialog's own title is back when it returns). nullopt when the user cancels.
    std::function<std::optional<QString>(const QString& title)> AskResultsFile;
    // Points the main window's drive box and directory list at the start path; false when
    // that is no directory (any more).
    std::function<bool(const std::string& path)> PointAt;
    // Walks the directory that the directory list shows into the table, counting as
    // given and leaving out what excludes does (nullptr: nothing), sorted by name and with
    // the filter off, in the progress dialog; returns the walk's outcome once it has ended.
    std::function<tally::Outcome(tally::Counting counting, const tally::ExcludeRules* excludes)>
        WalkPresentState;
    // Watches the read of each results file (empty: nobody does); a read's watch is let go
    // when that read ends, before the walk.
    ReadWatcher WatchRead;
};

// The later free space less the earlier one; unknown (-1) when either side is unknown, so
// that a comparison shows no change it cannot know.
tally::SizeValue FreeSpaceChange(tally::SizeValue earlier, tally::SizeValue later);

// Runs the comparison into r. Two results that say they were counted in different ways are
// not compared (Failed, after a warning naming both ways); two that left out different
// entries are, after a warning naming what each left out. Done when r holds it, rolled up in
// compare mode and sorted by Sort, ready to be shown. Cancelled when the user stopped it (a dialog
// or the walk cancelled, a question answered No); Failed after the message that said why. Either
// way whatever was read or walked last is left in the table. Its fields are read in the
// regional settings of services, and the hourglass is on its desktop while it works.
tally::Outcome RunComparison(tally::DirectoryResult& r, const CompareRequest& request,
                             const CompareHooks& hooks, const platform::Services& services);

}  // namespace results_file
