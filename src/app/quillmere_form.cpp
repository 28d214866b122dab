/*
 * Runs the main window from construction to the start of a totalling run. The constructor builds
 * and connects the controls, then sets the start state; the first paint queues the command line's
 * work, which runs once from the event loop. The drive box and the directory list steer each other
 * through DriveChanging, which tells the list's handler whether the program or the user is moving
 * it. Start turns the fields and the list's directory into a walk request and shows the result
 * only if the walk finishes.
 */
#include "app/quillmere_form.h"

#include <dirent.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "app/directory_list_box.h"
#include "app/totalling_form.h"
#include "platform/drives.h"
#include "platform/help.h"
#include "platform/message_box.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/window_place.h"
#include "tally/parse_size.h"

TQuillmereForm* QuillmereForm = nullptr;

namespace {
// Whether the directory can be listed (a drive that is not ready cannot).
bool CanReadDirectory(const QString& path) {
    // The encoded name is a temporary that lives until the end of this statement, long enough for
    // opendir to read its pointer.
    DIR* dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir) return false;
    ::closedir(dir);
    return true;
}
}  // namespace

// The order matters: BuildControls fills the control pointers that ConnectHandlers uses, and
// FormCreate needs both the controls and the connected handlers when it moves the directory list.
TQuillmereForm::TQuillmereForm(QWidget* parent) : QWidget(parent) {
    QuillmereForm = this;
    BuildControls();
    ConnectHandlers();
    platform::InstallHelpKey(this);
    FormCreate();
}

TQuillmereForm::~TQuillmereForm() {
    FormDestroy();
    // Clears the global pointer only if it still names this window, so a window created later
    // keeps its entry.
    if (QuillmereForm == this) QuillmereForm = nullptr;
}

void TQuillmereForm::ConnectHandlers() {
    connect(StartButton, &QPushButton::clicked, this, [this] { StartButtonClick(); });
    connect(OpenButton, &QPushButton::clicked, this, [this] { OpenButtonClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
    connect(AboutButton, &QPushButton::clicked, this, [this] { AboutButtonClick(); });
    connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
    connect(SetupButton, &QPushButton::clicked, this, [this] { SetupButtonClick(); });
    connect(CompareButton, &QPushButton::clicked, this,
            [this] { CompareButtonClick(CompareButton); });
    connect(Compare2FilesButton, &QPushButton::clicked, this,
            [this] { CompareButtonClick(Compare2FilesButton); });
    // Qt sends activated for a choice by the user, not for setCurrentIndex, so SelectDriveItem can
    // move the box without starting another drive change.
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int index) { DriveComboBox1Click(index); });
    connect(DirectoryListBox1, &TDirectoryListBox::Changed, this,
            [this] { DirectoryListBox1Change(); });
    connect(DispSizeGroup, &platform::RadioGroup::Clicked, this, [this] { DispSizeGroupClick(); });
    // The filter leads key presses in these fields through eventFilter to FilterEditKeyPress
    // before the field sees them.
    for (QLineEdit* edit : {MaxFilterEdit, ClusterEdit, MaxCompareEdit, MinCompareEdit})
        edit->installEventFilter(this);
    for (platform::ColorEdit* edit : {DirColor, SubDirColor}) {
        connect(edit, &platform::ColorEdit::DoubleClicked, this,
                [this, edit] { ColorEditDblClick(edit); });
        connect(edit, &platform::ColorEdit::Entered, this, [this] { ColorEditEnter(); });
    }
    connect(ChangeFontButton, &QPushButton::clicked, this, [this] { ChangeFontButtonClick(); });
    connect(DetectButton, &QPushButton::clicked, this, [this] { DetectButtonClick(); });
    // A check box set by the program runs its handler as a click does.
    for (QCheckBox* check : {IncludeUpCheck, IncludeUnchangedCheck})
        connect(check, &QCheckBox::toggled, this, [this] { IncludeUpCheckClick(); });
    connect(IncludeDownCheck, &QCheckBox::toggled, this, [this] { IncludeDownCheckClick(); });
}

void TQuillmereForm::FormCreate() {
    platform::SetHelpFile(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("QUILLMER.HLP")));
    DriveChanging = false;
    Result.FreeDirRecords();
    FirstPaintDone = false;
    Result.Filter.CompareMode = false;
    PrintFontOwn = false;
    PrintTitle = QStringLiteral("Testing");
    CmdExit = CmdNoCancel = CmdPrint = IconCreated = false;
    CmdCompare1.clear();
    CmdCompare2.clear();
    CmdSaveTo.clear();
    DriveVisited.clear();

    QStringList mountPoints;
    for (const platform::Drive& drive : platform::MountedDrives()) mountPoints << drive.MountPoint;
    // currentDrive_ is still empty here, so SetDrives fills the box without choosing a drive; the
    // choice follows below, once the list has a directory.
    SetDrives(mountPoints);
    // The list starts in the working directory; that is no move of the user's.
    DriveChanging = true;
    if (!SetDirectory(QDir::currentPath())) SetDirectory(QDir::rootPath());
    // Takes the drive from the list rather than from the working directory, so it is also right
    // when the root was used instead.
    currentDrive_ = platform::DriveOf(DirectoryListBox1->Directory());
    SelectDriveItem(currentDrive_);
    DriveChanging = false;
}

void TQuillmereForm::FormDestroy() {
    Result.FreeDirRecords();
}

void TQuillmereForm::paintEvent(QPaintEvent*) {
    FormPaint();
}

void TQuillmereForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centres on the first show only. The window is hidden and shown again around a result, and
    // must then keep the place the user gave it.
    if (!placed_) {
        placed_ = true;
        platform::CentreOnScreen(this);
    }
}

// The command line runs from the event loop, not inside the paint event, so that nothing
// paints inside a paint and a repaint during its work cannot start it again.
void TQuillmereForm::FormPaint() {
    if (FirstPaintDone) return;
    FirstPaintDone = true;
    QTimer::singleShot(0, this, [this] { FirstPaintWork(); });
}

// Paints the title at once, before the command line can keep the event loop busy. Both font
// dialogs get the directory font before the switches are applied. The command line's values are
// cleared afterwards so that they don't affect later clicks: with CmdNoCancel false again, Start
// asks for a walk that can be cancelled.
void TQuillmereForm::FirstPaintWork() {
    TitleLabel->repaint();
    FontDialog1.Font = DirFontLabel->font();
    PrintFontDialog.Font = DirFontLabel->font();
    ProcessCommandLine();
    CmdExit = CmdNoCancel = CmdPrint = false;
    CmdCompare1.clear();
    CmdCompare2.clear();
    CmdSaveTo.clear();
}

// Both number fields must parse before the walk starts; if either fails, the method returns and no
// result is shown.
void TQuillmereForm::StartButtonClick() {
    using tally::SizeField;
    if (!tally::ParseSizeField(MaxFilterEdit->text(), SizeField::Filter,
                               Result.Filter.ListThreshold)) {
        return;
    }
    tally::SizeValue cluster;
    if (!tally::ParseSizeField(ClusterEdit->text(), SizeField::Cluster, cluster)) return;
    StartDir = QFile::encodeName(DirectoryListBox1->Directory()).toStdString();
    Result.Filter.CompareMode = false;
    const WalkRequest walk{StartDir, cluster, tally::SortKeyOfItem(SortRadioGroup->ItemIndex()),
                           !CmdNoCancel};
    if (TotallingForm->Total(Result, walk) == tally::Outcome::Done) ShowResults();
}

void TQuillmereForm::SetDrives(const QStringList& mountPoints) {
    DriveComboBox1->clear();
    for (const QString& mountPoint : mountPoints) DriveComboBox1->addItem(mountPoint, mountPoint);
    SelectDriveItem(currentDrive_);
}

// Selects the drive, adding it first if the box lacks it. With two items in the box, a third mount
// point gets index 2, which is count() - 1. An empty mount point changes nothing.
void TQuillmereForm::SelectDriveItem(const QString& mountPoint) {
    if (mountPoint.isEmpty()) return;
    int index = DriveComboBox1->findData(mountPoint);
    if (index < 0) {
        DriveComboBox1->addItem(mountPoint, mountPoint);
        index = DriveComboBox1->count() - 1;
    }
    DriveComboBox1->setCurrentIndex(index);
}

bool TQuillmereForm::SetDirectory(const QString& path) {
    return DirectoryListBox1->SetDirectory(path);
}

// DriveChanging stays set until the list has settled on the new drive. The two early returns clear
// it themselves; otherwise DriveComboBox1Change does so at its end. A new way out must clear it
// too, or later moves by the user would not be recorded.
void TQuillmereForm::DriveComboBox1Click(int index) {
    DriveChanging = true;
    const QString drive = DriveComboBox1->itemData(index).toString();
    if (!CanReadDirectory(platform::DriveRoot(drive))) {
        platform::MessageDlg(QStringLiteral("Cannot Access Drive ") + drive + QLatin1Char('.'),
                             platform::MsgKind::Error, platform::MsgButtons::Ok);
        // The box already shows the refused drive, so it is put back to the one the list is still
        // on.
        SelectDriveItem(currentDrive_);
        DriveChanging = false;
        return;
    }
    if (drive == currentDrive_) {
        DriveChanging = false;
        return;
    }
    // The list goes to where it was on that drive, or to the drive's root.
    const auto last = lastDirectoryOf_.find(drive);
    if (last == lastDirectoryOf_.end() || !SetDirectory(last->second))
        SetDirectory(platform::DriveRoot(drive));
    // Must be set before DriveComboBox1Change, which looks up this drive in DriveVisited.
    currentDrive_ = drive;
    SelectDriveItem(drive);
    DriveComboBox1Change();
}

void TQuillmereForm::DriveComboBox1Change() {
    // A drive on which the user has not yet moved the list opens at its root, even if
    // lastDirectoryOf_ holds a directory for it.
    if (!DriveVisited.count(currentDrive_)) SetDirectory(platform::DriveRoot(currentDrive_));
    if (AutoDetectCheck->isChecked()) DetectClusterSize(false);
    DriveChanging = false;
}

void TQuillmereForm::DirectoryListBox1Change() {
    const QString directory = DirectoryListBox1->Directory();
    QString drive = platform::DriveOf(directory);
    if (drive.isEmpty()) drive = currentDrive_;
    if (!DriveChanging) {
        // Going up or down the tree may cross onto another mounted file system.
        if (drive != currentDrive_) {
            currentDrive_ = drive;
            SelectDriveItem(drive);
        }
        DriveVisited.insert(currentDrive_);
    }
    // Stored under the directory's own drive, not currentDrive_, which still names the old drive
    // while a drive change is under way.
    lastDirectoryOf_[drive] = directory;
    ShowDirectoryLabel();
}

void TQuillmereForm::ShowDirectoryLabel() {
    const QString directory = DirectoryListBox1->Directory();
    Label2->setText(Label2->fontMetrics().elidedText(directory, Qt::ElideMiddle, Label2->width()));
    Label2->setToolTip(directory);
}

// Replaces a typed character when FilterEditKeyPress changes it. For "k" a second event with "K"
// is sent to the field and passes through this filter again; nothing changes then, so it returns
// false and the field takes it. Returning true for the first event keeps "k" out.
bool TQuillmereForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys without exactly one character of text, such as the arrows, go to the field unchanged.
    if (key->text().size() != 1) return false;
    QChar c = key->text().front();
    FilterEditKeyPress(watched, c);
    if (c == key->text().front()) return false;
    QKeyEvent changed(QEvent::KeyPress, key->key(), key->modifiers(), QString(c),
                      key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(watched, &changed);
    return true;
}
