#include "command_run/command_run.h"

#include <QFile>
#include <cerrno>
#include <cstdio>

#include "platform/drives.h"
#include "platform/file_access.h"
#include "platform/message_box.h"
#include "platform/screen_cursor.h"
#include "tally/cluster_detect.h"
#include "tally/parse_size.h"

namespace command_run {

void ShowDriveNotAnswering(const QString& drive) {
    platform::MessageDlg(QStringLiteral("Cannot Access Drive ") + drive + QLatin1Char('.'),
                         platform::MsgKind::Error, platform::MsgButtons::Ok);
}

void CommandRun::Run(const QStringList& arguments, bool batch,
                     const QString& silentWorkingDirectory) {
    batch_ = batch;
    if (!silentWorkingDirectory.isEmpty())
        ShowDriveNotAnswering(platform::DriveOf(silentWorkingDirectory));
    command_ = ReadCommandLine(arguments);
    // The program refuses such a line before the run starts; nothing of it is run.
    if (!command_.UsageError.isEmpty()) command_ = {};
    if (batch_) {
        for (const QString& s : command_.IgnoredSwitches)
            std::fprintf(stderr, "quillmere: unknown switch %s ignored\n", qPrintable(s));
    }
    // -U detects for the drive of the command line's directory.
    ApplyCommandOptions(command_, settings_, [this](RunSettings&) {
        if (KindOfPath(command_.Path) == PathKind::Directory) host_.PointAt(command_.Path);
        DetectClusterSize(false);
    });
    host_.ShowSettings(settings_);
    for (int i = 0; i < command_.HelpRequests; ++i) host_.ShowHelp();
    RunCommandPath(command_.Path);
    platform::SetScreenCursor(platform::CursorKind::Default);
    if (!batch_) return;
    // No user to end the run: it ends as if -X had been given, with the note on what it
    // could not read.
    std::fputs(script_output::UnreadableNote(unreadable_).c_str(), stderr);
    host_.EndRun();
}

void CommandRun::RunCommandPath(const QString& path) {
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
            host_.PointAt(platform::DriveRoot(host_.CurrentDrive()));
        return;
    }
    switch (KindOfPath(path)) {
        case PathKind::ResultsFile:
        case PathKind::StandardInput:
            OpenResultsFile(path);
            break;
        case PathKind::Directory:
            if (command_.ExportTo.isEmpty() || WriteCommandExport(path)) WalkCommandPath(path);
            break;
        case PathKind::Silent:
            ShowDriveNotAnswering(platform::DriveOf(path));
            break;
        case PathKind::Nothing:
            // With a window such a path is ignored; a batch run must not look like success.
            if (batch_) ShowNoDirectory(path);
            break;
    }
}

// What is wrong with a path that is no directory to walk: nothing there, or what stops it
// from being reached (a path too long to be opened, a folder on the way that may not be
// searched).
void CommandRun::ShowNoDirectory(const QString& path) {
    const int error = platform::DirectoryOpenError(path);
    const QString text =
        error == 0 || error == ENOENT || error == ENOTDIR
            ? QStringLiteral("Cannot find the directory ") + path + QLatin1Char('.')
            : QStringLiteral("Cannot read the directory ") + path + QStringLiteral(". ") +
                  platform::SystemErrorText(error) + QLatin1Char('.');
    platform::MessageDlg(text, platform::MsgKind::Error, platform::MsgButtons::Ok);
}

void CommandRun::WalkCommandPath(const QString& path) {
    const QString before = host_.CurrentDrive();
    if (!host_.PointAt(path)) return;
    // Moving onto another file system is a drive change, which may detect its cluster size.
    if (host_.CurrentDrive() != before && settings_.AutoDetect) DetectClusterSize(false);
    Start();
    if (command_.ExportTo.isEmpty()) unreadable_ = script_output::UnreadableIn(result_);
}

void CommandRun::Start() {
    using tally::SizeField;
    tally::SizeValue threshold;
    if (!tally::ParseSizeField(settings_.FilterText, SizeField::Filter, threshold)) return;
    tally::Counting counting;
    if (!settings_.CurrentCounting(counting)) return;
    tally::ListingFilter filter;
    filter.ListThreshold = threshold;
    result_.SetFilter(filter);
    const WalkRequest walk{QFile::encodeName(host_.CurrentDirectory()).toStdString(), counting,
                           settings_.Sort(), !command_.NoCancel, &settings_.Excludes};
    if (host_.Walk(walk) == tally::Outcome::Done) ShowResults();
}

void CommandRun::DetectClusterSize(bool interactive) {
    // A drive that does not answer would hold the run for as long as it stays silent.
    const QString directory = host_.CurrentDirectory();
    if (platform::AskDirectory(directory) == platform::DirectoryAnswer::Silent) {
        if (interactive) ShowDriveNotAnswering(host_.CurrentDrive());
        return;
    }
    const auto text = tally::DetectClusterSize(directory, settings_.DetectMethodItem, interactive);
    if (!text) return;
    settings_.ClusterText = *text;
    host_.ShowSettings(settings_);
}

}  // namespace command_run
