#include "results_file/compare_run.h"

#include <cmath>

#include "platform/message_box.h"
#include "platform/screen_cursor.h"
#include "results_file/comparison.h"
#include "results_file/results_file.h"
#include "tally/parse_size.h"
#include "tally/sort_dirs.h"

namespace results_file {

namespace {

using platform::CursorKind;
using platform::SetScreenCursor;

// Every way out of the command ends with the normal cursor.
struct NormalCursorAtEnd {
    ~NormalCursorAtEnd() { SetScreenCursor(CursorKind::Default); }
};

void Warn(const QString& text) {
    platform::MessageDlg(text, platform::MsgKind::Warning, platform::MsgButtons::Ok);
}

// The threshold of one include box: the typed size made positive for increases and
// negative for decreases, 0.99 further out, so that every change of one byte counts.
// An unchecked box gives a threshold that nothing reaches.
bool Threshold(bool included, const QString& text, bool increase, tally::SizeValue& value) {
    if (!included) {
        value = tally::SizeValue::Narrow(increase ? 1E38L : -1E38L);
        return true;
    }
    if (!tally::ParseSizeText(text, value)) {
        Warn(QStringLiteral("Invalid Filter Value - ") + text);
        return false;
    }
    const tally::Extended magnitude = std::fabs(value.Widen()) + 0.99L;
    value = tally::SizeValue::Narrow(increase ? magnitude : -magnitude);
    return true;
}

QString Capitals(const std::string& path) {
    return QString::fromStdString(path).toUpper();
}

// The later result from a second file; false when the command stops.
bool ReadLater(tally::DirectoryResult& r, const CompareRequest& request, const CompareHooks& hooks,
               const std::string& earlierPath) {
    std::optional<QString> name = request.File2;
    if (!request.FromCommandLine) {
        SetScreenCursor(CursorKind::Default);
        name = hooks.AskResultsFile(QStringLiteral("Open 2nd Directory Record"));
    }
    if (!name) return false;
    SetScreenCursor(CursorKind::Hourglass);
    ReadResultsFile(r, *name);
    if (r.LastIndex < 0) return false;
    if (!request.FromCommandLine && Capitals(earlierPath) != Capitals(r.ResultPath)) {
        SetScreenCursor(CursorKind::Default);
        const QString question =
            QStringLiteral("1st file is for ") + QString::fromStdString(earlierPath) +
            QStringLiteral(" but 2nd is for ") + QString::fromStdString(r.ResultPath) +
            QStringLiteral(". Continue Anyway?");
        if (platform::MessageDlg(question, platform::MsgKind::Confirmation,
                                 platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes) {
            return false;
        }
    }
    // The read ended with the normal cursor; the sort, merge and rebuild are still to come.
    SetScreenCursor(CursorKind::Hourglass);
    tally::SortDirs(r, 'A');
    return true;
}

// The later result walked from the disk; false when the command stops.
bool WalkLater(tally::DirectoryResult& r, const CompareHooks& hooks) {
    SetScreenCursor(CursorKind::Default);
    hooks.WalkPresentState();
    SetScreenCursor(CursorKind::Hourglass);
    return !r.Cancelled && r.LastIndex >= 0 && !r.Record(0).TotalSize.IsZero();
}

}  // namespace

bool RunComparison(tally::DirectoryResult& r, const CompareRequest& request,
                   const CompareHooks& hooks) {
    const bool twoFiles = request.Kind == CompareKind::TwoFiles;
    r.IncludeUnchanged = request.IncludeUnchanged;
    if (!Threshold(request.IncludeIncrease, request.IncreaseText, true, r.ListThreshold) ||
        !Threshold(request.IncludeDecrease, request.DecreaseText, false, r.DecreaseThreshold)) {
        return false;
    }
    if (!tally::ParseSizeText(request.ClusterText, r.ClusterSize)) {
        Warn(QStringLiteral("Invalid Cluster Value - ") + request.ClusterText);
        return false;
    }
    // The results read or walked on the way are listed whole.
    const tally::SizeValue increase = r.ListThreshold;
    const tally::SizeValue decrease = r.DecreaseThreshold;
    r.ListThreshold = {};
    r.DecreaseThreshold = {};
    r.CompareMode = false;

    NormalCursorAtEnd normalCursor;
    CompareTemps temps;  // deleted on every way out
    std::optional<QString> first = request.File1;
    if (!request.FromCommandLine) {
        first = hooks.AskResultsFile(twoFiles ? QStringLiteral("Open 1st Directory Record")
                                              : QString());
    }
    if (!first) return false;
    ReadResultsFile(r, *first);
    if (r.LastIndex < 0) return false;
    const std::string earlierPath = r.ResultPath;
    if (!twoFiles && !hooks.PointAt(r.ResultPath)) {
        // Walking whatever the list shows instead would compare two different directories.
        platform::MessageDlg(QStringLiteral("Cannot find the directory ") +
                                 QString::fromStdString(r.ResultPath) + QLatin1Char('.'),
                             platform::MsgKind::Error, platform::MsgButtons::Ok);
        return false;
    }
    SetScreenCursor(CursorKind::Hourglass);
    tally::SortDirs(r, 'A');
    if (!WriteCompareTemp(r, temps)) return false;
    r.CompareTime = r.ResultTime;
    r.CompareFree = r.FreeSpace;

    if (!(twoFiles ? ReadLater(r, request, hooks, earlierPath) : WalkLater(r, hooks))) {
        return false;
    }
    r.CompareMode = true;
    bool built = MergeCompareTemp(r, temps);
    if (built) {
        r.ListThreshold = increase;
        r.DecreaseThreshold = decrease;
        built = RebuildFromCompareTemp(r, temps);
    }
    DeleteCompareTemps(temps);
    if (!built) {
        r.CompareMode = false;  // what the table holds is no comparison
        return false;
    }
    if (request.SortIndex == 1) tally::SortDirs(r, 'S');
    if (request.SortIndex == 2) tally::SortDirs(r, 'F');
    r.FreeSpace -= r.CompareFree;
    return true;
}

}  // namespace results_file
