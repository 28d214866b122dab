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

// The threshold of one include box: the typed size made positive for increases and
// negative for decreases, 0.99 further out, so that every change of one byte counts.
// An unchecked box gives a threshold that nothing reaches.
bool Threshold(bool included, const QString& text, bool increase, tally::SizeValue& value) {
    if (!included) {
        value = tally::SizeValue::Narrow(increase ? 1E38L : -1E38L);
        return true;
    }
    if (!tally::ParseSizeField(text, tally::SizeField::Filter, value)) return false;
    const tally::Extended magnitude = std::fabs(value.Widen()) + 0.99L;
    value = tally::SizeValue::Narrow(increase ? magnitude : -magnitude);
    return true;
}

// The making of the comparison of the two.
tally::ResultMaking MergedMaking(const tally::ResultMaking& earlier,
                                 const tally::ResultMaking& later) {
    tally::ResultMaking merged = later;
    if (!merged.Counted) merged.Counted = earlier.Counted;
    merged.ExactNames = earlier.ExactNames && later.ExactNames;
    return merged;
}

QString Capitals(const std::string& path) {
    return QString::fromStdString(path).toUpper();
}

// The later result from a second file.
tally::Outcome ReadLater(tally::DirectoryResult& r, const CompareRequest& request,
                         const CompareHooks& hooks, const std::string& earlierPath,
                         tally::Counting counting) {
    std::optional<QString> name = request.File2;
    if (!request.FromCommandLine) {
        SetScreenCursor(CursorKind::Default);
        name = hooks.AskResultsFile(QStringLiteral("Open 2nd Directory Record"));
    }
    if (!name) return tally::Outcome::Cancelled;
    SetScreenCursor(CursorKind::Hourglass);
    if (const tally::Outcome read = ReadResultsFile(r, *name, counting);
        read != tally::Outcome::Done) {
        return read;
    }
    const std::string& laterPath = r.Header().ResultPath;
    if (!request.FromCommandLine && Capitals(earlierPath) != Capitals(laterPath)) {
        SetScreenCursor(CursorKind::Default);
        const QString question =
            QStringLiteral("1st file is for ") + QString::fromStdString(earlierPath) +
            QStringLiteral(" but 2nd is for ") + QString::fromStdString(laterPath) +
            QStringLiteral(". Continue Anyway?");
        if (platform::MessageDlg(question, platform::MsgKind::Confirmation,
                                 platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes) {
            return tally::Outcome::Cancelled;
        }
    }
    // The read ended with the normal cursor; the sort, merge and rebuild are still to come.
    SetScreenCursor(CursorKind::Hourglass);
    tally::SortDirs(r, tally::SortKey::Name);
    return tally::Outcome::Done;
}

// The later result walked from the disk.
tally::Outcome WalkLater(tally::Counting counting, const CompareHooks& hooks) {
    SetScreenCursor(CursorKind::Default);
    const tally::Outcome walked = hooks.WalkPresentState(counting);
    SetScreenCursor(CursorKind::Hourglass);
    // A directory that now holds nothing is compared like any other: all it held is gone.
    return walked;
}

}  // namespace

tally::SizeValue FreeSpaceChange(tally::SizeValue earlier, tally::SizeValue later) {
    if (earlier == tally::kSizeMinusOne || later == tally::kSizeMinusOne)
        return tally::kSizeMinusOne;
    later -= earlier;
    return later;
}

tally::Outcome RunComparison(tally::DirectoryResult& r, const CompareRequest& request,
                             const CompareHooks& hooks) {
    const bool twoFiles = request.Kind == CompareKind::TwoFiles;
    tally::SizeValue increase;
    tally::SizeValue decrease;
    if (!Threshold(request.IncludeIncrease, request.IncreaseText, true, increase) ||
        !Threshold(request.IncludeDecrease, request.DecreaseText, false, decrease)) {
        return tally::Outcome::Failed;
    }
    tally::Counting counting{{}, request.SpaceOnDisk};
    if (!counting.SpaceOnDisk &&
        !tally::ParseSizeField(request.ClusterText, tally::SizeField::Cluster, counting.Cluster)) {
        return tally::Outcome::Failed;
    }
    // The results read or walked on the way are listed whole.
    tally::ListingFilter filter;
    filter.IncludeUnchanged = request.IncludeUnchanged;
    r.SetFilter(filter);

    NormalCursorAtEnd normalCursor;
    CompareTemps temps;  // deleted on every way out
    std::optional<QString> first = request.File1;
    if (!request.FromCommandLine) {
        first = hooks.AskResultsFile(twoFiles ? QStringLiteral("Open 1st Directory Record")
                                              : QString());
    }
    if (!first) return tally::Outcome::Cancelled;
    if (const tally::Outcome read = ReadResultsFile(r, *first, counting);
        read != tally::Outcome::Done) {
        return read;
    }
    const std::string earlierPath = r.Header().ResultPath;
    const tally::ResultMaking earlier = r.Header().Making;
    // A start path that is no absolute path of this system (a relative one, or one of
    // another system's drives) is not looked for anywhere else; nor is one that is gone:
    // walking whatever the list shows instead would compare two different directories.
    if (!twoFiles && (!earlierPath.starts_with('/') || !hooks.PointAt(earlierPath))) {
        platform::MessageDlg(QStringLiteral("Cannot find the directory ") +
                                 QString::fromStdString(earlierPath) + QLatin1Char('.'),
                             platform::MsgKind::Error, platform::MsgButtons::Ok);
        return tally::Outcome::Failed;
    }
    SetScreenCursor(CursorKind::Hourglass);
    tally::SortDirs(r, tally::SortKey::Name);
    if (const tally::Outcome written = WriteCompareTemp(r, temps);
        written != tally::Outcome::Done) {
        return written;
    }
    r.KeepAsEarlier();

    const tally::Outcome later =
        twoFiles ? ReadLater(r, request, hooks, earlierPath, counting) : WalkLater(counting, hooks);
    if (later != tally::Outcome::Done) return later;
    const tally::ResultMaking laterMaking = r.Header().Making;
    const NameMatch match =
        earlier.ExactNames && laterMaking.ExactNames ? NameMatch::Exact : NameMatch::IgnoringCase;
    filter.CompareMode = true;
    r.SetFilter(filter);
    tally::Outcome built = MergeCompareTemp(r, temps, match);
    if (built == tally::Outcome::Done) {
        filter.ListThreshold = increase;
        filter.DecreaseThreshold = decrease;
        r.SetFilter(filter);
        built = RebuildFromCompareTemp(r, temps);
    }
    DeleteCompareTemps(temps);
    if (built != tally::Outcome::Done) {
        filter.CompareMode = false;  // what the table holds is no comparison
        r.SetFilter(filter);
        return built;
    }
    r.SetMaking(MergedMaking(earlier, laterMaking));
    if (request.Sort != tally::SortKey::Name) tally::SortDirs(r, request.Sort);
    r.SetFreeSpace(FreeSpaceChange(r.Header().CompareFree, r.Header().FreeSpace));
    return tally::Outcome::Done;
}

}  // namespace results_file
