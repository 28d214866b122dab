#include "command_run/command_run.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "platform/drives.h"
#include "platform/file_access.h"
#include "platform/fs_probe.h"
#include "platform/message_box.h"
#include "platform/name_text.h"
#include "platform/screen_cursor.h"
#include "tally/cluster_detect.h"
#include "tally/parse_size.h"

namespace command_run {

void ShowDriveNotAnswering(platform::MessageResponder& boxes, const QString& drive) {
    platform::MessageDlg(boxes, QStringLiteral("Cannot Access Drive ") + drive + QLatin1Char('.'),
                         platform::MsgKind::Error, platform::MsgButtons::Ok);
}

RunOutcome CommandRun::Run(const CommandOptions& command, bool batch,
                           const QString& silentWorkingDirectory) {
    const std::size_t before = shown_.Count();
    batch_ = batch;
    RunCommandLine(command, silentWorkingDirectory);
    return {shown_.Since(before)};
}

void CommandRun::RunCommandLine(const CommandOptions& command,
                                const QString& silentWorkingDirectory) {
    if (!silentWorkingDirectory.isEmpty())
        ShowDriveNotAnswering(services_.Messages,
                              platform::DriveOf(services_.Probe, silentWorkingDirectory));
    // The program refuses such a line before the run starts; nothing of it is run.
    command_ = command.UsageError.isEmpty() ? command : CommandOptions{};
    // Nor of a line that names a file on a drive that does not answer, which would hold
    // the run at its first touch.
    const QString silent = SilentNamedFile(services_.Probe, command_);
    if (!silent.isEmpty()) {
        ShowDriveNotAnswering(services_.Messages, platform::DriveOf(services_.Probe, silent));
        command_ = {};
    }
    // A batch run that names no output lists its result on standard output, as du does.
    if (batch_ && !command_.AsksForOutput()) command_.Format = script_output::ListingFormat::Text;
    if (batch_) {
        for (const QString& s : command_.IgnoredSwitches)
            std::fprintf(stderr, "quillmere: unknown switch %s ignored\n", qPrintable(s));
    }
    // What the path names is asked once for the whole run.
    const PathKind kind = KindOfPath(services_.Probe, command_.Path);
    // -U detects for the drive of the command line's directory.
    ApplyCommandOptions(command_, settings_, [this, kind](RunSettings&) {
        if (kind == PathKind::Directory) host_.PointAt(command_.Path, true);
        DetectClusterSize(false);
    });
    host_.ShowSettings(settings_);
    for (int i = 0; i < command_.HelpRequests; ++i) host_.ShowHelp();
    RunCommandPath(command_.Path, kind);
    services_.Desktop.SetCursor(platform::CursorKind::Default);
    if (!batch_) return;
    // No user to end the run: it ends as if -X had been given, with the note on what it
    // could not read.
    std::fputs(script_output::UnreadableNote(unreadable_).c_str(), stderr);
    host_.EndRun();
}

void CommandRun::RunCommandPath(const QString& path, PathKind kind) {
    if (!command_.CombineTop.isEmpty()) {
        CombineCommandFiles();
        return;
    }
    if (path.isEmpty()) {
        if (!command_.Compare1.isEmpty())
            Compare(command_.Compare2.isEmpty() ? results_file::CompareKind::FileWithDisk
                                                : results_file::CompareKind::TwoFiles,
                    true);
        else
            host_.PointAt(platform::DriveRoot(host_.CurrentDrive()), false);
        return;
    }
    switch (kind) {
        case PathKind::ResultsFile:
        case PathKind::StandardInput:
            OpenResultsFile(path);
            break;
        case PathKind::Directory:
            if (command_.ExportTo.isEmpty() || WriteCommandExport(path)) WalkCommandPath(path);
            break;
        case PathKind::Silent:
            ShowDriveNotAnswering(services_.Messages, platform::DriveOf(services_.Probe, path));
            break;
        case PathKind::Nothing:
            ShowNoDirectory(path);
            break;
    }
}

// What is wrong with a path that is no directory to walk: something else is there,
// nothing is, or something stops it from being reached (a path too long to be opened, a
// folder on the way that may not be searched, a mount whose server is gone). With a window
// only what cannot be reached is told, and a path of nothing ignored; a batch run tells
// both, as it must not look like success.
void CommandRun::ShowNoDirectory(const QString& path) {
    const int error = platform::DirectoryOpenError(path);
    if (!batch_ && (error == 0 || error == ENOENT || error == ENOTDIR)) return;
    const std::optional<platform::FileSystemProbe::Status> st =
        error == ENOTDIR ? platform::SharedProbe(services_.Probe)->Stat(path) : std::nullopt;
    QString text;
    // A regular file was opened as a results file or an export, and is neither: the message
    // names the three things a path may be.
    if (st && st->Error == 0 && S_ISREG(st->Mode))
        text = path + QStringLiteral(" is not a directory, a results file or an export.");
    else if (st && st->Error == 0)
        text = path + QStringLiteral(" is not a directory.");
    else if (error == 0 || error == ENOENT || error == ENOTDIR)
        text = QStringLiteral("Cannot find the directory ") + path + QLatin1Char('.');
    else
        text = QStringLiteral("Cannot read the directory ") + path + QStringLiteral(". ") +
               platform::SystemErrorText(error) + QLatin1Char('.');
    platform::MessageDlg(services_.Messages, text, platform::MsgKind::Error,
                         platform::MsgButtons::Ok);
}

void CommandRun::WalkCommandPath(const QString& path) {
    // Moving onto another file system is a drive change, which may detect its cluster size
    // (the drives are only asked for then).
    const bool detects = settings_.AutoDetect;
    const QString before = detects ? host_.CurrentDrive() : QString();
    if (!host_.PointAt(path, true)) return;
    if (detects && host_.CurrentDrive() != before) DetectClusterSize(false);
    Start();
    if (command_.ExportTo.isEmpty()) unreadable_ = script_output::UnreadableIn(result_);
}

void CommandRun::Start() {
    using tally::SizeField;
    tally::SizeValue threshold;
    if (!tally::ParseSizeField(services_, settings_.FilterText, SizeField::Filter, threshold))
        return;
    tally::Counting counting;
    if (!settings_.CurrentCounting(services_, counting)) return;
    tally::ListingFilter filter;
    filter.ListThreshold = threshold;
    result_.SetFilter(filter);
    const WalkRequest walk{platform::NameBytes(host_.CurrentDirectory()),
                           counting,
                           settings_.Sort(),
                           !command_.NoCancel,
                           &settings_.Excludes,
                           command_.Shape.Facts,
                           settings_.Threads};
    if (host_.Walk(walk) == tally::Outcome::Done) ShowResults();
}

void CommandRun::DetectClusterSize(bool interactive) {
    // A drive that does not answer would hold the run for as long as it stays silent.
    const QString directory = host_.CurrentDirectory();
    if (platform::AskDirectory(services_.Probe, directory) == platform::DirectoryAnswer::Silent) {
        if (interactive) ShowDriveNotAnswering(services_.Messages, host_.CurrentDrive());
        return;
    }
    const tally::Detection detected =
        tally::DetectClusterSize(services_.Probe, directory, settings_.DetectMethodItem,
                                 interactive ? &services_.Messages : nullptr);
    // With a window a detection that shows nothing stays quiet; a batch run notes it.
    if (batch_ && !detected.Note.isEmpty())
        std::fprintf(stderr, "quillmere: %s\n", detected.Note.toLocal8Bit().constData());
    if (!detected.Field) return;
    settings_.ClusterText = *detected.Field;
    host_.ShowSettings(settings_);
}

}  // namespace command_run
