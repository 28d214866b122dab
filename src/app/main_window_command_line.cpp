// The main window runs its command line and the buttons' work through the run it shares
// with the window-less run: its controls are read into the run's settings, and it is the
// run's host.
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

#include "app/directory_list.h"
#include "app/main_window.h"
#include "app/progress_dialog.h"
#include "app/results_window_host.h"
#include "platform/help.h"
#include "platform/help_contexts.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/radio_group.h"
#include "tally/tree_walk.h"
#include "view/treemap_png.h"

namespace app {

namespace {
// A field keeps its text (and the place of its cursor) when that does not change.
void ShowText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}
}  // namespace

void MainWindow::ProcessCommandLine() {
    ReadControls(run_.Settings());
    // The window program's status is made of every box its windows show (see RunProgram),
    // a print of the run that comes after this returns among them.
    static_cast<void>(run_.Run(commandLine_, batch_, silentWorkingDirectory_));
}

void MainWindow::ReadControls(command_run::RunSettings& s) const {
    s.SortItem = sortGroup_->ItemIndex();
    s.DisplayItem = displayGroup_->ItemIndex();
    s.DecimalsItem = decimalsGroup_->ItemIndex();
    s.FilterText = filterEdit_->text();
    s.ClusterText = clusterSizeEdit_->text();
    s.SpaceOnDisk = spaceOnDiskCheck_->isChecked();
    s.DetectMethodItem = detectMethodGroup_->ItemIndex();
    s.AutoDetect = autoDetectCheck_->isChecked();
    s.IncludeUnchanged = includeUnchangedCheck_->isChecked();
    s.IncludeIncreases = includeIncreasesCheck_->isChecked();
    s.IncludeDecreases = includeDecreasesCheck_->isChecked();
    s.IncreaseText = increaseEdit_->text();
    s.DecreaseText = decreaseEdit_->text();
    s.Threads = threadsBox_->value();
}

void MainWindow::ShowSettings(const command_run::RunSettings& s) {
    sortGroup_->SetItemIndex(s.SortItem);
    displayGroup_->SetItemIndex(s.DisplayItem);
    DispSizeGroupClick();
    decimalsGroup_->SetItemIndex(s.DecimalsItem);
    ShowText(filterEdit_, s.FilterText);
    spaceOnDiskCheck_->setChecked(s.SpaceOnDisk);
    ShowText(clusterSizeEdit_, s.ClusterText);
    detectMethodGroup_->SetItemIndex(s.DetectMethodItem);
    autoDetectCheck_->setChecked(s.AutoDetect);
    ShowText(increaseEdit_, s.IncreaseText);
    ShowText(decreaseEdit_, s.DecreaseText);
    includeUnchangedCheck_->setChecked(s.IncludeUnchanged);
    includeIncreasesCheck_->setChecked(s.IncludeIncreases);
    includeDecreasesCheck_->setChecked(s.IncludeDecreases);
    ShowExcludes();
    // The command line's threads are for its run: shown, not kept.
    const QSignalBlocker shownOnly(threadsBox_);
    threadsBox_->setValue(std::max(s.Threads, tally::kScanThreadsByWaiting));
}

tally::Outcome MainWindow::Walk(const command_run::WalkRequest& walk) {
    directoryList_->PauseWatching();
    const tally::Outcome outcome =
        progress_.Total(run_.Services().Messages, run_.Services().Probe, result_, walk);
    directoryList_->ResumeWatching();
    return outcome;
}

// The directory list asks the file system whatever the run found.
bool MainWindow::PointAt(const QString& directory, bool) {
    if (!SetDirectory(directory)) return false;
    driveVisited_.insert(CurrentDrive());
    return true;
}

// A main window without a results window (in tests) shows nothing.
void MainWindow::Display(const view::DisplayUnits& units, bool printOnce) {
    if (!resultsHost_) return;
    const view::BarColors colors{dirColorEdit_->Color(), subDirColorEdit_->Color()};
    printSettings_.Colors = colors;  // a print's colours start as the list's
    resultsHost_->DisplayResults(
        {.Units = units, .Colors = colors, .DirFont = fontDialog_.Font, .PrintOnce = printOnce});
}

void MainWindow::ShowHelp() {
    platform::ShowHelp(services_.Desktop, services_.Messages, platform::help::kMainWindow);
}

// The window program links Qt Gui: its runs draw the treemap as PNG too.
script_output::TreemapPngWriter MainWindow::TreemapPng() const {
    return view::WriteTreemapPng;
}

void MainWindow::EndRun() {
    close();
}

}  // namespace app
