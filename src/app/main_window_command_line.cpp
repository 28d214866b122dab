// The main window runs its command line: the switches set the controls, then the path (or
// the comparison) is run as the buttons would run it.
#include <QCheckBox>
#include <QLineEdit>

#include "app/main_window.h"
#include "platform/drives.h"
#include "platform/help.h"
#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "platform/screen_cursor.h"
#include "platform/widgets/radio_group.h"

namespace app {

void MainWindow::ProcessCommandLine() {
    command_ = ReadCommandLine(arguments_);
    ApplyCommandLine(command_);
    RunCommandPath(command_.Path);
    platform::SetScreenCursor(platform::CursorKind::Default);
    if (batch_) close();  // no user to end the run: it ends as if -X had been given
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
    if (path.isEmpty()) {
        if (!command_.Compare1.isEmpty())
            CompareButtonClick(this);
        else
            SetDirectory(platform::DriveRoot(CurrentDrive()));
        return;
    }
    switch (KindOfPath(path)) {
        case PathKind::ResultsFile:
            OpenResultsFile(path);
            break;
        case PathKind::Directory:
            WalkCommandPath(path);
            break;
        case PathKind::Nothing:
            // With a window such a path is ignored; a batch run must not look like success.
            if (batch_) {
                platform::MessageDlg(
                    QStringLiteral("Cannot find the directory ") + path + QLatin1Char('.'),
                    platform::MsgKind::Error, platform::MsgButtons::Ok);
            }
            break;
    }
}

void MainWindow::WalkCommandPath(const QString& path) {
    const QString before = CurrentDrive();
    if (!SetDirectory(path)) return;
    driveVisited_.insert(CurrentDrive());
    // Moving onto another file system is a drive change, which may detect its cluster size.
    if (CurrentDrive() != before && autoDetectCheck_->isChecked()) DetectClusterSize(false);
    StartButtonClick();
}

}  // namespace app
