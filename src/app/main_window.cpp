/*
 * Connects the main window's controls to their handlers, sets the starting state and keeps the
 * drive box, the directory list and the directory label in step. A choice in the drive box moves
 * the list, and a move of the list comes back through Changed and may in turn select another
 * drive. driveChanging_ tells the two directions apart: while it is set, a move was made by the
 * program. The command line waits for the first paint, which queues its work once.
 */
#include "app/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include "app/directory_list.h"
#include "app/progress_dialog.h"
#include "app/scan_threads_setting.h"
#include "platform/drives.h"
#include "platform/help.h"
#include "platform/message_box.h"
#include "platform/name_text.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/plain_tool_tip.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/window_place.h"

namespace app {

MainWindow::MainWindow(ProgressDialog& progress, const platform::Services& services,
                       QWidget* parent)
    : QWidget(parent), progress_(progress), services_(services) {
    BuildControls();
    BuildDialogs();
    // The handlers are connected before FormCreate, so that the starting directory it sets reaches
    // DirectoryListBox1Change and is shown in the label.
    ConnectHandlers();
    platform::InstallHelpKey(this, services_.Desktop, services_.Messages);
    FormCreate();
}

MainWindow::~MainWindow() {
    FormDestroy();
}

void MainWindow::SetCommandLine(const command_run::CommandOptions& command, bool batch) {
    commandLine_ = command;
    batch_ = batch;
    // A batch run shows nothing to anyone: its directory list is never filled.
    directoryList_->setHidden(batch);
}

QString MainWindow::CurrentDirectory() const {
    return directoryList_->Directory();
}

void MainWindow::ConnectHandlers() {
    connect(startButton_, &QPushButton::clicked, this, [this] { StartButtonClick(); });
    connect(openButton_, &QPushButton::clicked, this, [this] { OpenButtonClick(); });
    connect(exitButton_, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
    connect(aboutButton_, &QPushButton::clicked, this, [this] { AboutButtonClick(); });
    connect(helpButton_, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
    connect(setupButton_, &QPushButton::clicked, this, [this] { SetupButtonClick(); });
    connect(compareButton_, &QPushButton::clicked, this,
            [this] { CompareButtonClick(compareButton_); });
    connect(compareFilesButton_, &QPushButton::clicked, this,
            [this] { CompareButtonClick(compareFilesButton_); });
    // activated comes only from the user, also when the same item is chosen again; setting the
    // index in SelectDriveItem does not bring the handler back in.
    connect(driveBox_, &QComboBox::activated, this,
            [this](int index) { DriveComboBox1Click(index); });
    connect(directoryList_, &DirectoryList::Changed, this, [this] { DirectoryListBox1Change(); });
    connect(displayGroup_, &platform::RadioGroup::Clicked, this, [this] { DispSizeGroupClick(); });
    // Key presses in these fields pass through eventFilter before the field sees them.
    for (QLineEdit* edit : {filterEdit_, clusterSizeEdit_, increaseEdit_, decreaseEdit_})
        edit->installEventFilter(this);
    for (platform::ColorEdit* edit : {dirColorEdit_, subDirColorEdit_}) {
        connect(edit, &platform::ColorEdit::DoubleClicked, this,
                [this, edit] { ColorEditDblClick(*edit); });
    }
    connect(changeFontButton_, &QPushButton::clicked, this, [this] { ChangeFontButtonClick(); });
    connect(excludeButton_, &QPushButton::clicked, this, [this] { ExcludeButtonClick(); });
    connect(detectButton_, &QPushButton::clicked, this, [this] { DetectButtonClick(); });
    // A check box set by the program runs its handler as a click does.
    for (QCheckBox* check : {includeIncreasesCheck_, includeUnchangedCheck_})
        connect(check, &QCheckBox::toggled, this, [this] { IncludeUpCheckClick(); });
    connect(includeDecreasesCheck_, &QCheckBox::toggled, this, [this] { IncludeDownCheckClick(); });
    connect(spaceOnDiskCheck_, &QCheckBox::toggled, this, [this] { SpaceOnDiskCheckClick(); });
    connect(threadsBox_, &QSpinBox::valueChanged, this, [this] { ThreadsBoxChange(); });
}

void MainWindow::FormCreate() {
    driveChanging_ = false;
    result_.FreeDirRecords();
    SetExcludes({});
    {
        // Without the blocker, setValue would emit valueChanged and run ThreadsBoxChange as if the
        // user had picked the number.
        const QSignalBlocker kept(threadsBox_);  // shown, not chosen
        threadsBox_->setValue(SavedScanThreads());
    }
    firstPaintDone_ = false;
    // A fresh filter resets every other setting of the listing; the threshold alone is carried
    // over from the old one.
    tally::ListingFilter filter;
    filter.ListThreshold = result_.Filter().ListThreshold;
    result_.SetFilter(filter);
    printSettings_.FontOwn = false;
    iconCreated_ = false;
    run_.EndCommandLine();
    driveVisited_.clear();

    QStringList mountPoints;
    for (const platform::Drive& drive : platform::MountedDrives()) mountPoints << drive.MountPoint;
    SetDrives(mountPoints);
    // The list starts in the working directory; that is no move of the user's.
    driveChanging_ = true;
    const QString working = QDir::currentPath();
    const platform::PathAnswer start = directoryList_->SetDirectory(working);
    // A working directory whose file system does not answer is named once the run starts.
    if (start == platform::PathAnswer::Silent) silentWorkingDirectory_ = working;
    // The root stands in both for a working directory that is gone and for one that is silent.
    if (start != platform::PathAnswer::Directory) SetDirectory(QDir::rootPath());
    // The handler left currentDrive_ alone during the move, so it is taken here from where the
    // list ended up.
    currentDrive_ = platform::DriveOf(services_.Probe, directoryList_->Directory());
    SelectDriveItem(currentDrive_);
    driveChanging_ = false;
}

void MainWindow::FormDestroy() {
    result_.FreeDirRecords();
}

void MainWindow::paintEvent(QPaintEvent*) {
    FormPaint();
}

// Back in the window, the user sees the directory list as the disk has it now.
void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) directoryList_->Refresh();
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centred at the first show only; a window hidden and shown again is not moved.
    if (!placed_) {
        placed_ = true;
        platform::CentreOnScreen(this);
    }
}

// The command line runs from the event loop, not inside the paint event, so that nothing
// paints inside a paint and a repaint during its work cannot start it again.
void MainWindow::FormPaint() {
    if (firstPaintDone_) return;
    // Set before the work is queued, so that further paints arriving before the timer fires queue
    // nothing.
    firstPaintDone_ = true;
    QTimer::singleShot(0, this, [this] { FirstPaintWork(); });
}

void MainWindow::FirstPaintWork() {
    // repaint draws at once instead of waiting for the event loop, so the title is up before the
    // command line's work begins.
    titleLabel_->repaint();
    printSettings_.Font = fontDialog_.Font;
    ProcessCommandLine();
    run_.EndCommandLine();
}

void MainWindow::StartButtonClick() {
    // The settings are taken from the controls at the moment of the start, so the run must come
    // second.
    ReadControls(run_.Settings());
    run_.Start();
}

void MainWindow::SetDrives(const QStringList& mountPoints) {
    driveBox_->clear();
    for (const QString& mountPoint : mountPoints) driveBox_->addItem(mountPoint, mountPoint);
    SelectDriveItem(currentDrive_);
}

void MainWindow::SelectDriveItem(const QString& mountPoint) {
    // No drive is known yet, so the box is left as it is.
    if (mountPoint.isEmpty()) return;
    int index = driveBox_->findData(mountPoint);
    // A drive missing from the box, such as one mounted after it was filled, is added at the end;
    // with three items it gets index 3.
    if (index < 0) {
        driveBox_->addItem(mountPoint, mountPoint);
        index = driveBox_->count() - 1;
    }
    driveBox_->setCurrentIndex(index);
}

bool MainWindow::SetDirectory(const QString& path) {
    return directoryList_->SetDirectory(path) == platform::PathAnswer::Directory;
}

void MainWindow::DriveComboBox1Click(int index) {
    // Held through the moves below and cleared on every way out: by the two early returns here, or
    // at the end of DriveComboBox1Change.
    driveChanging_ = true;
    const QString drive = driveBox_->itemData(index).toString();
    // A drive that is not ready, or does not answer, cannot be listed.
    if (platform::AskDirectory(services_.Probe, platform::DriveRoot(drive)) !=
        platform::DirectoryAnswer::Readable) {
        command_run::ShowDriveNotAnswering(services_.Messages, drive);
        // The box already shows the refused drive, so it is put back to the one the list is still
        // on.
        SelectDriveItem(currentDrive_);
        driveChanging_ = false;
        return;
    }
    if (drive == currentDrive_) {
        driveChanging_ = false;
        return;
    }
    // The list goes to where it was on that drive, or to the drive's root.
    const auto last = lastDirectoryOf_.find(drive);
    // The remembered directory may have been removed or may not answer; SetDirectory then returns
    // false and the root is tried.
    if (last == lastDirectoryOf_.end() || !SetDirectory(last->second))
        SetDirectory(platform::DriveRoot(drive));
    currentDrive_ = drive;
    SelectDriveItem(drive);
    // Called directly, after currentDrive_ is set, because it works on the new drive.
    DriveComboBox1Change();
}

void MainWindow::DriveComboBox1Change() {
    // A drive counts as visited once the list has moved on it with driveChanging_ clear. Until
    // then choosing it ends at its root, even when lastDirectoryOf_ had a directory for it.
    if (!driveVisited_.count(currentDrive_)) SetDirectory(platform::DriveRoot(currentDrive_));
    if (autoDetectCheck_->isChecked()) DetectClusterSize(false);
    driveChanging_ = false;
}

void MainWindow::DirectoryListBox1Change() {
    const QString directory = directoryList_->Directory();
    QString drive = platform::DriveOf(services_.Probe, directory);
    // When no drive is found for the directory, the move counts as one within the current drive.
    if (drive.isEmpty()) drive = currentDrive_;
    if (!driveChanging_) {
        // Going up or down the tree may cross onto another mounted file system.
        if (drive != currentDrive_) {
            currentDrive_ = drive;
            SelectDriveItem(drive);
        }
        // Comes after the change of drive above, so that the drive moved onto is marked and not
        // the one left.
        driveVisited_.insert(currentDrive_);
    }
    // Recorded for moves by the program too, and under the directory's own drive, since
    // currentDrive_ may still name the old one during a drive change.
    lastDirectoryOf_[drive] = directory;
    ShowDirectoryLabel();
}

void MainWindow::ShowDirectoryLabel() {
    const QString directory = directoryList_->Directory();
    // Escaped as the directory list below shows names.
    const QString shown = platform::ShownName(directory);
    // The text is cut for the label's width at this moment; eliding in the middle keeps both the
    // start of the path and its last part.
    directoryLabel_->setText(directoryLabel_->fontMetrics().elidedText(shown, Qt::ElideMiddle,
                                                                       directoryLabel_->width()));
    platform::SetPlainToolTip(*directoryLabel_, shown);
    // A screen reader reads the whole path, not the part that fits.
    directoryLabel_->setAccessibleName(directory);
}

// Offers each typed character to FilterEditKeyPress, which may change it. An unchanged one goes on
// to the field as the original event; a changed one is swallowed and sent again in its new form.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys without text, such as the arrows, and texts of several characters go to the field
    // unfiltered.
    if (key->text().size() != 1) return false;
    QChar c = key->text().front();
    FilterEditKeyPress(watched, c);
    if (c == key->text().front()) return false;
    QKeyEvent changed(QEvent::KeyPress, key->key(), key->modifiers(), QString(c),
                      key->isAutoRepeat(), key->count());
    // The new event passes through this same filter, so FilterEditKeyPress must leave its own
    // replacement unchanged, or the sending would repeat without end.
    QCoreApplication::sendEvent(watched, &changed);
    return true;
}

}  // namespace app
