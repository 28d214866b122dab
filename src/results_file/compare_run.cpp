#include "results_file/compare_run.h"

#include <QStringList>
#include <cmath>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "results_file/comparison.h"
#include "results_file/making_text.h"
#include "results_file/results_file.h"
#include "tally/parse_size.h"
#include "tally/sort_dirs.h"

namespace results_file {

namespace {

using platform::CursorKind;

// Every way out of the command ends with the normal cursor.
struct NormalCursorAtEnd {
    platform::Desktop& Desktop;
    ~NormalCursorAtEnd() { Desktop.SetCursor(CursorKind::Default); }
};

// The threshold of one include box: the typed size made positive for increases and
// negative for decreases, 0.99 further out, so that every change of one byte counts.
// An unchecked box gives a threshold that nothing reaches.
bool Threshold(const platform::Services& services, bool included, const QString& text,
               bool increase, tally::SizeValue& value) {
    if (!included) {
        value = tally::SizeValue::Narrow(increase ? 1E38L : -1E38L);
        return true;
    }
    if (!tally::ParseSizeField(services, text, tally::SizeField::Filter, value)) return false;
    const tally::Extended magnitude = std::fabs(value.Widen()) + 0.99L;
    value = tally::SizeValue::Narrow(increase ? magnitude : -magnitude);
    return true;
}

QString PatternsText(const std::vector<std::string>& patterns) {
    QStringList quoted;
    for (const std::string& p : patterns)
        quoted << QLatin1Char('"') + QString::fromStdString(p) + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

// "Only 1st file left out ...; only 2nd file left out ...", each part for patterns that only
// that side has; empty when both left out the same.
QString ExcludesDifference(const std::vector<std::string>& earlier, const QString& earlierName,
                           const std::vector<std::string>& later, const QString& laterName) {
    QStringList parts;
    const auto only = [&parts](const QString& name, const std::vector<std::string>& patterns) {
        if (!patterns.empty())
            parts << QStringLiteral("only ") + name + QStringLiteral(" left out ") +
                         PatternsText(patterns);
    };
    only(earlierName, tally::PatternsOnlyIn(earlier, later));
    only(laterName, tally::PatternsOnlyIn(later, earlier));
    QString text = parts.join(QStringLiteral("; "));
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// The earlier and the later result's making, named as the messages name them.
struct BothMakings {
    const tally::ResultMaking& Earlier;
    const tally::ResultMaking& Later;
    QString LaterName;  // "2nd file", or "the disk"
};

// False, after the warning, when the two were counted in different ways; a warning when
// they left out different entries.
bool Comparable(platform::MessageResponder& boxes, const BothMakings& both) {
    const auto& [earlier, later, laterName] = both;
    if (earlier.Counted && later.Counted &&
        !tally::SameCounting(*earlier.Counted, *later.Counted)) {
        platform::MessageDlg(boxes,
                             QStringLiteral("1st file was counted as ") +
                                 WayText(*earlier.Counted) + QStringLiteral(", but ") + laterName +
                                 QStringLiteral(" as ") + WayText(*later.Counted) +
                                 QStringLiteral(". Results counted in different ways cannot be "
                                                "compared."),
                             platform::MsgKind::Warning, platform::MsgButtons::Ok);
        return false;
    }
    if (!earlier.Excludes || !later.Excludes) return true;
    const QString difference = ExcludesDifference(*earlier.Excludes, QStringLiteral("1st file"),
                                                  *later.Excludes, laterName);
    if (!difference.isEmpty()) {
        platform::MessageDlg(
            boxes,
            difference + QStringLiteral(". What only one of them left out shows as changed."),
            platform::MsgKind::Warning, platform::MsgButtons::Ok);
    }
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
tally::Outcome ReadLater(const platform::Services& services, tally::DirectoryResult& r,
                         const CompareRequest& request, const CompareHooks& hooks,
                         const std::string& earlierPath, tally::Counting counting) {
    platform::Desktop& desktop = services.Desktop;
    std::optional<QString> name = request.File2;
    if (!request.FromCommandLine) {
        desktop.SetCursor(CursorKind::Default);
        name = hooks.AskResultsFile(QStringLiteral("Open 2nd Directory Record"));
    }
    if (!name) return tally::Outcome::Cancelled;
    desktop.SetCursor(CursorKind::Hourglass);
    if (const tally::Outcome read =
            ReadResultsFile(services, r, *name, counting, WatchOf(hooks.WatchRead, *name));
        read != tally::Outcome::Done) {
        return read;
    }
    const std::string& laterPath = r.Header().ResultPath;
    if (!request.FromCommandLine && Capitals(earlierPath) != Capitals(laterPath)) {
        desktop.SetCursor(CursorKind::Default);
        const QString question =
            QStringLiteral("1st file is for ") + QString::fromStdString(earlierPath) +
            QStringLiteral(" but 2nd is for ") + QString::fromStdString(laterPath) +
            QStringLiteral(". Continue Anyway?");
        if (platform::MessageDlg(services.Messages, question, platform::MsgKind::Confirmation,
                                 platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes) {
            return tally::Outcome::Cancelled;
        }
    }
    // The read ended with the normal cursor; the sort, merge and rebuild are still to come.
    desktop.SetCursor(CursorKind::Hourglass);
    tally::SortDirs(r, tally::SortKey::Name);
    return tally::Outcome::Done;
}

// The later result walked from the disk.
tally::Outcome WalkLater(platform::Desktop& desktop, tally::Counting counting,
                         const tally::ExcludeRules* excludes, const CompareHooks& hooks) {
    desktop.SetCursor(CursorKind::Default);
    const tally::Outcome walked = hooks.WalkPresentState(counting, excludes);
    desktop.SetCursor(CursorKind::Hourglass);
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
                             const CompareHooks& hooks, const platform::Services& services) {
    const bool twoFiles = request.Kind == CompareKind::TwoFiles;
    tally::SizeValue increase;
    tally::SizeValue decrease;
    if (!Threshold(services, request.IncludeIncrease, request.IncreaseText, true, increase) ||
        !Threshold(services, request.IncludeDecrease, request.DecreaseText, false, decrease)) {
        return tally::Outcome::Failed;
    }
    tally::Counting counting{{}, request.SpaceOnDisk};
    if (!counting.SpaceOnDisk &&
        !tally::ParseSizeField(services, request.ClusterText, tally::SizeField::Cluster,
                               counting.Cluster)) {
        return tally::Outcome::Failed;
    }
    // The results read or walked on the way are listed whole.
    tally::ListingFilter filter;
    filter.IncludeUnchanged = request.IncludeUnchanged;
    r.SetFilter(filter);

    const NormalCursorAtEnd normalCursor{services.Desktop};
    CompareTemps temps;  // deleted on every way out
    std::optional<QString> first = request.File1;
    if (!request.FromCommandLine) {
        first = hooks.AskResultsFile(twoFiles ? QStringLiteral("Open 1st Directory Record")
                                              : QString());
    }
    if (!first) return tally::Outcome::Cancelled;
    if (const tally::Outcome read =
            ReadResultsFile(services, r, *first, counting, WatchOf(hooks.WatchRead, *first));
        read != tally::Outcome::Done) {
        return read;
    }
    const std::string earlierPath = r.Header().ResultPath;
    const tally::ResultMaking earlier = r.Header().Making;
    if (earlier.Counted && !request.CountingGiven) counting = *earlier.Counted;
    tally::ExcludeRules earlierExcludes;
    const tally::ExcludeRules* excludes = request.Excludes;
    if (earlier.Excludes && !request.ExcludesGiven) {
        for (const std::string& pattern : *earlier.Excludes) earlierExcludes.Add(pattern);
        excludes = &earlierExcludes;
    }
    // A walk that could not be compared is not made at all.
    if (!twoFiles && !Comparable(services.Messages, {earlier, tally::WalkMaking(counting, excludes),
                                                     QStringLiteral("the disk")}))
        return tally::Outcome::Failed;
    // A start path that is no absolute path of this system (a relative one, or one of
    // another system's drives) is not looked for anywhere else; nor is one that is gone:
    // walking whatever the list shows instead would compare two different directories.
    if (!twoFiles && (!earlierPath.starts_with('/') || !hooks.PointAt(earlierPath))) {
        platform::MessageDlg(services.Messages,
                             QStringLiteral("Cannot find the directory ") +
                                 QString::fromStdString(earlierPath) + QLatin1Char('.'),
                             platform::MsgKind::Error, platform::MsgButtons::Ok);
        return tally::Outcome::Failed;
    }
    services.Desktop.SetCursor(CursorKind::Hourglass);
    tally::SortDirs(r, tally::SortKey::Name);
    if (const tally::Outcome written = WriteCompareTemp(services.Messages, r, temps);
        written != tally::Outcome::Done) {
        return written;
    }
    r.KeepAsEarlier();

    const tally::Outcome later = twoFiles
                                     ? ReadLater(services, r, request, hooks, earlierPath, counting)
                                     : WalkLater(services.Desktop, counting, excludes, hooks);
    if (later != tally::Outcome::Done) return later;
    const tally::ResultMaking laterMaking = r.Header().Making;
    if (twoFiles &&
        !Comparable(services.Messages, {earlier, laterMaking, QStringLiteral("2nd file")}))
        return tally::Outcome::Failed;
    const NameMatch match =
        earlier.ExactNames && laterMaking.ExactNames ? NameMatch::Exact : NameMatch::IgnoringCase;
    filter.CompareMode = true;
    r.SetFilter(filter);
    std::vector<tally::SizeValue> laterOwn;
    tally::Outcome built = MergeCompareTemp(services.Messages, r, temps, match, laterOwn);
    if (built == tally::Outcome::Done) {
        filter.ListThreshold = increase;
        filter.DecreaseThreshold = decrease;
        r.SetFilter(filter);
        built = RebuildFromCompareTemp(services.Messages, r, temps, laterOwn);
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
