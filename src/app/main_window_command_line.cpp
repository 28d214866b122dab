// The main window runs its command line: the switches set the controls, then the path (or
// the comparison) is run as the buttons would run it.
#include <QCheckBox>
#include <QLineEdit>
#include <cerrno>
#include <cstdio>

#include "app/main_window.h"
#include "platform/drives.h"
#include "platform/file_access.h"
#include "platform/help.h"
#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "platform/screen_cursor.h"
#include "platform/widgets/radio_group.h"

namespace app {

void MainWindow::ProcessCommandLine() {
    if (!silentWorkingDirectory_.isEmpty())
        ShowDriveNotAnswering(platform::DriveOf(silentWorkingDirectory_));
    command_ = ReadCommandLine(arguments_);
    // main() refuses such a line before the window is shown; nothing of it is run.
    if (!command_.UsageError.isEmpty()) command_ = {};
    if (batch_) {
        for (const QString& s : command_.IgnoredSwitches)
            std::fprintf(stderr, "quillmere: unknown switch %s ignored\n", qPrintable(s));
    }
    if (!command_.Excludes.isEmpty()) SetExcludes(command_.Excludes);
    ApplyCommandLine(command_);
    RunCommandPath(command_.Path);
    platform::SetScreenCursor(platform::CursorKind::Default);
    if (!batch_) return;
    // No user to end the run: it ends as if -X had been given, with the note on what it
    // could not read.
    std::fputs(script_output::UnreadableNote(unreadable_).c_str(), stderr);
    close();
}

void MainWindow::ApplyCommandLine(const CommandOptions& o) {
    if (o.DecimalsItem) decimalsGroup_->SetItemIndex(*o.DecimalsItem);
    if (o.SortItem) sortGroup_->SetItemIndex(*o.SortItem);
    if (o.DisplayItem) {
        displayGroup_->SetItemIndex(*o.DisplayItem);
        DispSizeGroupClick();
    }
    if (o.FilterText) filterEdit_->setText(*o.FilterText);
    if (o.SpaceOnDisk) spaceOnDiskCheck_->setChecked(true);
    if (o.ClusterText && !o.ClusterAfterDetect) clusterSizeEdit_->setText(*o.ClusterText);
    if (o.AutoDetect) {
        // The cluster size is that of the drive the command line's directory is on.
        if (KindOfPath(o.Path) == PathKind::Directory) SetDirectory(o.Path);
        if (o.DetectMethodAtDetect) detectMethodGroup_->SetItemIndex(*o.DetectMethodAtDetect);
        autoDetectCheck_->setChecked(true);
        DetectClusterSize(false);
    }
    if (o.ClusterText && o.ClusterAfterDetect) clusterSizeEdit_->setText(*o.ClusterText);
    if (o.DetectMethodItem) detectMethodGroup_->SetItemIndex(*o.DetectMethodItem);
    if (o.IncreaseText) increaseEdit_->setText(*o.IncreaseText);
    if (o.DecreaseText) decreaseEdit_->setText(*o.DecreaseText);
    if (o.AnyInclude()) {
        includeUnchangedCheck_->setChecked(o.IncludeUnchanged);
        includeIncreasesCheck_->setChecked(o.IncludeIncreases);
        includeDecreasesCheck_->setChecked(o.IncludeDecreases);
    }
    for (int i = 0; i < o.HelpRequests; ++i) platform::ShowHelp(platform::help::kMainWindow);
}

void MainWindow::RunCommandPath(const QString& path) {
    if (!command_.CombineTop.isEmpty()) {
        CombineCommandFiles();
        return;
    }
    if (path.isEmpty()) {
        if (!command_.Compare1.isEmpty())
            CompareButtonClick(this);
        else
            SetDirectory(platform::DriveRoot(CurrentDrive()));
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
void MainWindow::ShowNoDirectory(const QString& path) {
    const int error = platform::DirectoryOpenError(path);
    const QString text =
        error == 0 || error == ENOENT || error == ENOTDIR
            ? QStringLiteral("Cannot find the directory ") + path + QLatin1Char('.')
            : QStringLiteral("Cannot read the directory ") + path + QStringLiteral(". ") +
                  platform::SystemErrorText(error) + QLatin1Char('.');
    platform::MessageDlg(text, platform::MsgKind::Error, platform::MsgButtons::Ok);
}

void MainWindow::WalkCommandPath(const QString& path) {
    const QString before = CurrentDrive();
    if (!SetDirectory(path)) return;
    driveVisited_.insert(CurrentDrive());
    // Moving onto another file system is a drive change, which may detect its cluster size.
    if (CurrentDrive() != before && autoDetectCheck_->isChecked()) DetectClusterSize(false);
    StartButtonClick();
    if (command_.ExportTo.isEmpty()) unreadable_ = script_output::UnreadableIn(result_);
}

}  // namespace app
