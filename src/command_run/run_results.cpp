// What a run does with a result: opened, compared, combined, written for scripts, shown.
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "command_run/command_run.h"
#include "platform/file_access.h"
#include "platform/message_box.h"
#include "platform/name_text.h"
#include "platform/screen_cursor.h"
#include "results_file/combine.h"
#include "results_file/export_reader.h"
#include "results_file/results_file.h"
#include "script_output/export_writer.h"
#include "script_output/listing_output.h"
#include "script_output/output_file.h"
#include "script_output/treemap_svg.h"
#include "tally/parse_size.h"
#include "tally/sort_dirs.h"

namespace command_run {

namespace {

// A path of the table (bytes) as the host takes it.
QString PathOf(const std::string& bytes) {
    return platform::NameText(bytes);
}

// The watch of the read of file that shows it on shown (nullptr: it is not shown), which
// goes with the watch's last copy.
results_file::ReadWatch ShownRead(std::shared_ptr<WorkProgress> shown, const QString& file) {
    if (!shown) return {};
    std::string path =
        file == QLatin1String("-") ? std::string("standard input") : platform::NameBytes(file);
    return [shown = std::move(shown), path = std::move(path)](std::int64_t bytes) {
        shown->Reading(path, bytes);
    };
}

// Shows the reads of all the files on shown, on one line that lasts as long as the watcher.
results_file::ReadWatcher ShownReads(std::shared_ptr<WorkProgress> shown) {
    return [shown = std::move(shown)](const QString& file) { return ShownRead(shown, file); };
}

}  // namespace

bool CommandRun::TakeListingFilter() {
    // Parsed aside, so that a refused text leaves the former result as it was.
    tally::SizeValue threshold;
    if (!tally::ParseSizeField(services_, settings_.FilterText, tally::SizeField::Filter,
                               threshold))
        return false;
    tally::ListingFilter filter;
    filter.ListThreshold = threshold;
    result_.SetFilter(filter);
    return true;
}

void CommandRun::OpenResultsFile(const QString& name) {
    if (!TakeListingFilter()) return;
    QString file = name;
    if (file.isEmpty()) {
        const std::optional<QString> chosen = host_.AskResultsFile(QString());
        if (!chosen) return;
        file = *chosen;
    }
    // An export is read as a walk counting as the settings say would have made it.
    tally::Counting counting;
    const bool standardInput = file == QLatin1String("-");
    if ((standardInput || results_file::IsDiskUsageExport(file)) &&
        !settings_.CurrentCounting(services_, counting))
        return;
    if (ReadNamingFile(file, counting, ShownRead(host_.ShowWorkProgress(), file)) !=
        tally::Outcome::Done)
        return;
    {
        const platform::Hourglass busy(services_.Desktop);
        tally::SortDirs(result_, settings_.Sort());
    }
    ShowResults();
}

// In a batch run the reader's boxes, which say "File ...", name the file the command line
// gave; with a window the file is the one just opened.
tally::Outcome CommandRun::ReadNamingFile(const QString& file, tally::Counting counting,
                                          const results_file::ReadWatch& watch) {
    if (!batch_) return results_file::ReadResultsFile(services_, result_, file, counting, watch);
    platform::HeldMessages held;
    const tally::Outcome read = results_file::ReadResultsFile(
        platform::WithMessages(services_, held), result_, file, counting, watch);
    const QString shown = file == QLatin1String("-") ? QStringLiteral("standard input") : file;
    for (const platform::MessageBoxCall& call : held.Calls()) {
        const QString text =
            call.Text.contains(shown, Qt::CaseInsensitive) ? call.Text : shown + ": " + call.Text;
        std::ignore = platform::MessageDlg(services_.Messages, text, call.Kind, call.Buttons,
                                           call.HelpContext);
    }
    return read;
}

void CommandRun::Compare(results_file::CompareKind kind, bool fromCommandLine) {
    results_file::CompareRequest request;
    request.FromCommandLine = fromCommandLine;
    request.Kind = kind;
    request.File1 = command_.Compare1;
    request.File2 = command_.Compare2;
    request.IncludeUnchanged = settings_.IncludeUnchanged;
    request.IncludeIncrease = settings_.IncludeIncreases;
    request.IncludeDecrease = settings_.IncludeDecreases;
    request.IncreaseText = settings_.IncreaseText;
    request.DecreaseText = settings_.DecreaseText;
    request.ClusterText = settings_.ClusterText;
    request.SpaceOnDisk = settings_.SpaceOnDisk;
    request.Excludes = &settings_.Excludes;
    request.CountingGiven = command_.ClusterText || command_.SpaceOnDisk || command_.AutoDetect;
    request.ExcludesGiven = !command_.Excludes.isEmpty();
    request.Sort = settings_.Sort();

    results_file::CompareHooks hooks;
    hooks.AskResultsFile = [this](const QString& title) { return host_.AskResultsFile(title); };
    hooks.PointAt = [this](const std::string& path) { return host_.PointAt(PathOf(path), false); };
    hooks.WalkPresentState = [this](tally::Counting counting, const tally::ExcludeRules* excludes) {
        // The merge needs the present state in name order.
        const WalkRequest walk{
            platform::NameBytes(host_.CurrentDirectory()), counting, tally::SortKey::Name,
            !command_.NoCancel, excludes,
            // what the earlier result knows, to compare it
            tally::Joined(command_.Shape.Facts, result_.Header().EarlierFacts.Asked),
            settings_.Threads};
        return host_.Walk(walk);
    };
    // Each read shows its own progress, gone before the walk shows the walk's.
    hooks.WatchRead = [this](const QString& file) {
        return ShownRead(host_.ShowWorkProgress(), file);
    };
    if (results_file::RunComparison(result_, request, hooks, services_) == tally::Outcome::Done)
        ShowResults();
}

void CommandRun::CombineCommandFiles() {
    if (!TakeListingFilter()) return;
    {
        const platform::Hourglass busy(services_.Desktop);
        if (results_file::CombineResults(
                services_, result_, command_.CombineTop, command_.CombineSubs,
                ShownReads(host_.ShowWorkProgress())) != tally::Outcome::Done)
            return;
        tally::SortDirs(result_, settings_.Sort());
    }
    ShowResults();
}

bool CommandRun::WriteCommandExport(const QString& directory) {
    // A relative path in a working directory that is gone names nothing (exported, it was
    // taken for "/").
    const QString start = QFileInfo(directory).absoluteFilePath();
    if (start.isEmpty()) {
        platform::MessageDlg(services_.Messages,
                             QStringLiteral("Cannot read the directory ") + directory +
                                 QStringLiteral(" (the working directory). ") +
                                 platform::SystemErrorText(ENOENT) + '.',
                             platform::MsgKind::Error, platform::MsgButtons::Ok);
        return false;
    }
    script_output::ExportWalk walk;
    const std::unique_ptr<WorkProgress> shown = host_.ShowWorkProgress();
    script_output::ExportWatch watch;
    if (shown) {
        watch = [&shown](const script_output::ExportCounts& c, std::string_view path) {
            shown->Walking(c.Directories, c.Files, c.Bytes, path);
        };
    }
    std::ignore = script_output::WriteOutputFile(services_, command_.ExportTo, [&](QIODevice& out) {
        // Owners and times asked for go into the fields ncdu -e writes them in.
        const tally::FactsAsked& facts = command_.Shape.Facts;
        walk = script_output::WriteExport(platform::NameBytes(start), settings_.Excludes, out,
                                          watch, facts.Owners || facts.Ages);
        return walk.Written;
    });
    unreadable_ = walk.Unreadable;
    return !command_.SaveTo.isEmpty() || command_.Format || command_.Print ||
           !command_.TreemapTo.isEmpty();
}

void CommandRun::WriteCommandOutput() {
    // A write that fails has shown its box; nothing else follows from it.
    if (!command_.Format) {
        std::ignore = results_file::WriteResultsFile(services_, result_, command_.SaveTo);
        return;
    }
    const view::DisplayUnits units = settings_.Units(services_.Regional);
    const script_output::ListingFormat format = *command_.Format;
    std::ignore = script_output::WriteOutputFile(
        services_, command_.SaveTo.isEmpty() ? QStringLiteral("-") : command_.SaveTo,
        [&](QIODevice& out) {
            return script_output::WriteListing(result_, format, units, out, command_.Shape);
        });
}

void CommandRun::ShowResults() {
    if (result_.Empty()) return;
    const bool pictured = !command_.TreemapTo.isEmpty();
    if (pictured) {
        const view::DisplayUnits units = settings_.Units(services_.Regional);
        std::ignore =
            script_output::WriteOutputFile(services_, command_.TreemapTo, [&](QIODevice& out) {
                return script_output::WriteTreemapPicture(command_.TreemapTo, result_, units,
                                                          host_.TreemapPng(), out);
            });
        command_.TreemapTo.clear();
    }
    if (!command_.SaveTo.isEmpty() || command_.Format || (pictured && !command_.Print)) {
        if (!command_.SaveTo.isEmpty() || command_.Format) WriteCommandOutput();
        command_.SaveTo.clear();
        command_.Format.reset();
        if (!command_.Print) {
            if (command_.Exit) host_.EndRun();
            return;
        }
    }
    host_.Display(settings_.Units(services_.Regional), command_.Print);
    if (command_.Exit) host_.EndRun();
    command_.NoCancel = false;
}

}  // namespace command_run
