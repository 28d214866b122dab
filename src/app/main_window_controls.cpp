// The main window's controls: captions, items, defaults, hints and places (client area
// 545 x 348, laid out by hand).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <utility>

#include "app/directory_list.h"
#include "app/main_window.h"
#include "platform/help_contexts.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/glyph_icon.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/system_font.h"
#include "tally/tree_walk.h"

namespace app {

namespace {

// Shared by the title and the directory label, the two texts of the window that BuildControls
// colours through SetTextColor.
const QColor kNavy(0, 0, 128);

// The parent owns the label, and x and y count from the parent's corner: a label on an options
// page is placed from that page's corner, not the window's.
QLabel* MakeLabel(QWidget* parent, const QString& caption, int x, int y, int w, int h = 18) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(x, y, w, h);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& text, int x, int y, int w) {
    auto* edit = new QLineEdit(text, parent);
    edit->setGeometry(x, y, w, 24);
    return edit;
}

// Sets no place: each caller must follow with setGeometry, as the button row does in its loop and
// the options pages do for each button.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

QPushButton* MakeGlyphButton(QWidget* parent, const QString& caption, const QString& hint,
                             const char* theme, QStyle::StandardPixmap fallback) {
    auto* button = MakeButton(parent, caption, hint);
    button->setIcon(platform::GlyphIcon(theme, fallback));
    return button;
}

// The state is set before the caller holds the pointer, so no click or toggle handler hears of it.
// A box that greys other controls must therefore start in a state that fits how those controls are
// built.
QCheckBox* MakeCheck(QWidget* parent, const QString& caption, bool checked, int x, int y, int w) {
    auto* check = new QCheckBox(caption, parent);
    check->setChecked(checked);
    check->setGeometry(x, y, w, 22);
    return check;
}

// Works on a copy, since palette() gives read-only access, and keeps the widget's other colours.
// WindowText is the role a QLabel draws its text with, and setColor without a group sets it for
// the active, inactive and disabled states alike.
void SetTextColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

}  // namespace

// Creates every control the window points to. The header gives the control pointers no initial
// value, so nothing may use one before this has run: ReadControls, ShowSettings and the option
// handlers all count on it, and BuildDialogs needs the font label made here by way of
// BuildOptions2.
void MainWindow::BuildControls() {
    setWindowTitle(QStringLiteral("Quillmere"));
    // This replaces the whole set of flags and names no maximize button, which fits the fixed size
    // below. Qt hides a visible window when its flags change, so the call belongs before the first
    // showing.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Every place below is worked out for this size. The tabs end at 216 + 321 = 537 of 545
    // across, and the button row ends at 314 + 28 = 342 of 348 down, so a wider or taller control
    // needs the others moved or the window enlarged.
    setFixedSize(545, 348);
    // Qt hands the window's font down to its children, the options pages included once the tab
    // widget has taken them in. The title label and the directory font sample set a font of their
    // own and so do not follow it.
    setFont(platform::SystemFont(QStringLiteral("System"), 13, true));
    platform::SetHelpContext(this, platform::help::kMainWindow);

    titleLabel_ = MakeLabel(this, QStringLiteral("Quillmere"), 10, 4, 196, 36);
    titleLabel_->setFont(platform::SystemFont(QStringLiteral("Arial"), 24, true, false, true));
    SetTextColor(titleLabel_, kNavy);

    directoryLabel_ = MakeLabel(this, QString(), 10, 44, 196);
    directoryLabel_->setTextFormat(Qt::PlainText);  // a path, never taken for HTML
    SetTextColor(directoryLabel_, kNavy);
    directoryList_ = new DirectoryList(services_.Messages, services_.Probe, this);
    directoryList_->setGeometry(10, 64, 196, 210);
    directoryList_->setAccessibleName(QStringLiteral("Directories"));
    directoryList_->setToolTip(
        QStringLiteral("Select a directory to start from if not totalling whole drive"));
    driveBox_ = new QComboBox(this);
    driveBox_->setGeometry(10, 280, 196, 26);
    driveBox_->setAccessibleName(QStringLiteral("Drive"));
    driveBox_->setToolTip(QStringLiteral("Click on this to select which drive is to be viewed"));

    optionsTabs_ = new QTabWidget(this);
    optionsTabs_->setGeometry(216, 8, 321, 298);
    optionsTabs_->setAccessibleName(QStringLiteral("Options"));
    // One row for each options page, in the order of the tabs. Caption, help context and build
    // method stay together, so a new page needs a row here and a build method that takes the page
    // widget.
    const struct {
        const char* caption;
        int help;
        void (MainWindow::*build)(QWidget*);
    } pages[] = {{"Options 1", platform::help::kOptions1, &MainWindow::BuildOptions1},
                 {"Options 2", platform::help::kOptions2, &MainWindow::BuildOptions2},
                 {"Compare", platform::help::kCompare, &MainWindow::BuildCompare}};
    for (const auto& page : pages) {
        // Created without a parent; addTab below gives it to the tab widget, which owns it from
        // then on together with the controls the build method put on it.
        auto* widget = new QWidget;
        platform::SetHelpContext(widget, page.help);
        (this->*page.build)(widget);
        optionsTabs_->addTab(widget, QLatin1String(page.caption));
    }

    // Made in the order of the row, which is the order Tab goes through them.
    startButton_ = MakeGlyphButton(this, QStringLiteral("&Start"),
                                   QStringLiteral("Starts totalling the size of files"),
                                   "system-search", QStyle::SP_MediaPlay);
    openButton_ = MakeGlyphButton(this, QStringLiteral("&Open"),
                                  QStringLiteral("Opens a previously saved Quillmere file"),
                                  "document-open", QStyle::SP_DialogOpenButton);
    setupButton_ = MakeGlyphButton(this, QStringLiteral("S&etup"), QString(), "preferences-system",
                                   QStyle::SP_ComputerIcon);
    aboutButton_ = MakeGlyphButton(this, QStringLiteral("&About"),
                                   QStringLiteral("Displays information about the program"),
                                   "help-about", QStyle::SP_MessageBoxInformation);
    helpButton_ = MakeGlyphButton(this, QStringLiteral("&Help"),
                                  QStringLiteral("Displays the Help file introduction"),
                                  "help-contents", QStyle::SP_DialogHelpButton);
    exitButton_ = MakeGlyphButton(this, QStringLiteral("E&xit"),
                                  QStringLiteral("Exits the program, returning to the desktop"),
                                  "application-exit", QStyle::SP_DialogCloseButton);
    // The step of 88 is a button's width of 82 and a gap of 6, so the buttons start at 10, 98,
    // 186, 274, 362 and 450 and the last ends at 532 of 545. A seventh would start at 538 and run
    // out of the window. The list repeats the order in which the buttons were made, so that Tab
    // moves from left to right.
    int x = 10;
    for (QPushButton* button :
         {startButton_, openButton_, setupButton_, aboutButton_, helpButton_, exitButton_}) {
        button->setGeometry(x, 314, 82, 28);
        x += 88;
    }

    // Must stay last: it copies the pointer values as they are now, and a control made after it
    // would be named through a pointer not yet set.
    NameControls();
}

// Object names for finding the controls (tests, accessibility): each member's name.
void MainWindow::NameControls() {
    // The table holds plain copies of the pointers, and the name is the member's without its
    // closing underscore. A control without a row here still works, but a search by object name
    // does not find it.
    const std::pair<QObject*, const char*> names[] = {
        {titleLabel_, "titleLabel"},
        {directoryLabel_, "directoryLabel"},
        {directoryList_, "directoryList"},
        {driveBox_, "driveBox"},
        {startButton_, "startButton"},
        {openButton_, "openButton"},
        {exitButton_, "exitButton"},
        {aboutButton_, "aboutButton"},
        {helpButton_, "helpButton"},
        {setupButton_, "setupButton"},
        {optionsTabs_, "optionsTabs"},
        {sortGroup_, "sortGroup"},
        {displayGroup_, "displayGroup"},
        {decimalsGroup_, "decimalsGroup"},
        {filterLabel_, "filterLabel"},
        {filterEdit_, "filterEdit"},
        {threadsLabel_, "threadsLabel"},
        {threadsBox_, "threadsBox"},
        {graphLabel_, "graphLabel"},
        {dirColorLabel_, "dirColorLabel"},
        {dirColorEdit_, "dirColorEdit"},
        {subDirColorLabel_, "subDirColorLabel"},
        {subDirColorEdit_, "subDirColorEdit"},
        {dirFontLabel_, "dirFontLabel"},
        {changeFontButton_, "changeFontButton"},
        {excludeLabel_, "excludeLabel"},
        {excludeButton_, "excludeButton"},
        {clusterSizeLabel_, "clusterSizeLabel"},
        {clusterSizeEdit_, "clusterSizeEdit"},
        {spaceOnDiskCheck_, "spaceOnDiskCheck"},
        {detectButton_, "detectButton"},
        {detectMethodGroup_, "detectMethodGroup"},
        {autoDetectCheck_, "autoDetectCheck"},
        {includeUnchangedCheck_, "includeUnchangedCheck"},
        {includeIncreasesCheck_, "includeIncreasesCheck"},
        {increaseLabel_, "increaseLabel"},
        {increaseEdit_, "increaseEdit"},
        {includeDecreasesCheck_, "includeDecreasesCheck"},
        {decreaseLabel_, "decreaseLabel"},
        {decreaseEdit_, "decreaseEdit"},
        {compareButton_, "compareButton"},
        {compareFilesButton_, "compareFilesButton"},
    };
    for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));
}

// Runs after BuildControls, because it takes the first directory font from the label that
// BuildOptions2 makes.
void MainWindow::BuildDialogs() {
    openDialog_.Title = QStringLiteral("Open Quillmere File");
    // Captions and patterns alternate, parted by a bar, and a semicolon parts the patterns of one
    // entry. The program's own extension is listed in small and in capital letters, for file
    // systems whose names tell the two apart.
    openDialog_.Filter = QStringLiteral(
        "Directory Files (*.qmf)|*.qmf;*.QMF|Disk usage exports (*.json *.json.gz)|*.json;"
        "*.json.gz");
    openDialog_.DefaultExt = QStringLiteral("qmf");
    openDialog_.Options = platform::kHideReadOnly | platform::kShowHelp;
    openDialog_.HelpContext = platform::help::kOpenDialog;
    // This assignment replaces the whole dialog record, its font too, so it must come before the
    // font is set.
    fontDialog_ = platform::ListFontDialog();
    // The font dialog keeps the directory font; the label shows a sample of it.
    fontDialog_.Font = dirFontLabel_->font();
    // Prints start with the directory font. ChangeFontButtonClick keeps the two in step for as
    // long as the print settings have no font of their own.
    printSettings_.Font = fontDialog_.Font;
}

// The order of the items in each group carries meaning: ReadControls hands the bare index to the
// run and ShowSettings sets it back, so moving or inserting a caption changes what a stored index
// selects. For instance, 2 in the sort group means Files and 2 in the display group means MB.
void MainWindow::BuildOptions1(QWidget* page) {
    sortGroup_ = new platform::RadioGroup(
        QStringLiteral("Sort by"),
        {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Files")}, 3, page);
    sortGroup_->setGeometry(8, 8, 298, 52);
    sortGroup_->SetItemIndex(0);
    displayGroup_ = new platform::RadioGroup(
        QStringLiteral("Display"),
        {QStringLiteral("Bytes"), QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB")},
        1, page);
    displayGroup_->setGeometry(8, 68, 145, 118);
    displayGroup_->SetItemIndex(0);
    decimalsGroup_ = new platform::RadioGroup(QStringLiteral("Decimals"),
                                              {QStringLiteral("0 dp"), QStringLiteral("1 dp"),
                                               QStringLiteral("2 dp"), QStringLiteral("3 dp")},
                                              1, page);
    decimalsGroup_->setGeometry(161, 68, 145, 118);
    decimalsGroup_->SetItemIndex(0);
    // Fits the preselected item 0, Bytes, which has no use for decimals. DispSizeGroupClick
    // applies the same rule after each change, so another default unit needs this line changed
    // with it.
    decimalsGroup_->setEnabled(false);
    filterLabel_ = MakeLabel(page, QStringLiteral("Only List Directories Over"), 8, 203, 200);
    // The run receives this field as text: ReadControls copies it unparsed, so nothing here checks
    // that it holds a number.
    filterEdit_ = MakeEdit(page, QStringLiteral("0"), 210, 200, 96);
    // The caption has no ampersand, so the buddy adds no shortcut key; it ties the label to its
    // field for accessibility tools.
    filterLabel_->setBuddy(filterEdit_);
    platform::SetHelpContext(filterEdit_, platform::help::kValueFields);

    // The box's lowest value stands for the walk's own sizing, which the command line's
    // --threads leaves out too.
    static_assert(tally::kScanThreadsByWaiting == -1);
    threadsLabel_ = MakeLabel(page, QStringLiteral("Scan &Threads"), 8, 237, 200);
    threadsBox_ = new QSpinBox(page);
    threadsBox_->setGeometry(210, 234, 96, 24);
    // The range must be set before the value. A new spin box goes from 0 to 99 and would turn -1
    // into 0, which means the walk's own thread alone instead of automatic sizing.
    threadsBox_->setRange(tally::kScanThreadsByWaiting, tally::kMostScanThreadsByWaiting);
    // Qt shows this text in place of the number when the value equals the minimum, so the minimum
    // must stay the value that stands for automatic sizing.
    threadsBox_->setSpecialValueText(QStringLiteral("Automatic"));
    // Nothing can be connected to a box made a few lines above, so ThreadsBoxChange does not run
    // and this default is not saved as if the user had chosen it.
    threadsBox_->setValue(tally::kScanThreadsByWaiting);
    threadsLabel_->setBuddy(threadsBox_);
    threadsBox_->setToolTip(
        QStringLiteral("The threads that read directories besides the walk's own (0 to %1; 0: "
                       "its own alone). Automatic adds threads while the file system keeps "
                       "them waiting, as a network file system does")
            .arg(tally::kMostScanThreadsByWaiting));
    threadsLabel_->setToolTip(threadsBox_->toolTip());
}

// Qt's Tab order follows the order of creation, not the coordinates, so a control added here
// belongs at its place in reading order. The right-hand column ends at 306 throughout, for example
// 226 + 80 for the colour fields and 236 + 70 for the Detect button.
void MainWindow::BuildOptions2(QWidget* page) {
    graphLabel_ =
        MakeLabel(page, QStringLiteral("Graph (Space or double-click to change)"), 8, 8, 298);
    dirColorLabel_ = MakeLabel(page, QStringLiteral("Space used by Directory"), 8, 35, 200);
    // The colour edits are themselves the store of the bar colours: Display reads both each time
    // results are shown and copies them into the print settings as well.
    dirColorEdit_ = new platform::ColorEdit(Qt::cyan, page);
    dirColorLabel_->setBuddy(dirColorEdit_);
    dirColorEdit_->setGeometry(226, 32, 80, 22);
    dirColorEdit_->setToolTip(QStringLiteral(
        "On the graph represents the size of files in the directory (excluding subdirectories)"));
    subDirColorLabel_ = MakeLabel(page, QStringLiteral("Space used by Subdirectories"), 8, 63, 210);
    subDirColorEdit_ = new platform::ColorEdit(Qt::yellow, page);
    subDirColorLabel_->setBuddy(subDirColorEdit_);
    subDirColorEdit_->setGeometry(226, 60, 80, 22);
    subDirColorEdit_->setToolTip(
        QStringLiteral("On the graph represents the size of files in all subdirectories"));

    // More than a caption: its font is the starting value of the font dialog and of the print
    // font, and ChangeFontButtonClick later shows the chosen font on it.
    dirFontLabel_ = MakeLabel(page, QStringLiteral("Directory Font"), 8, 91, 210, 22);
    dirFontLabel_->setFont(platform::SystemFont(QStringLiteral("MS Sans Serif"), 11, true));
    dirFontLabel_->setToolTip(
        QStringLiteral("The font in which the directory listing will be displayed"));
    // Alt+C is also the key of the first button on the Compare page. The two do not clash, since
    // only one page is visible at a time. The letters of the button row (S, O, E, A, H and X) are
    // on screen with every page and must not be used again on one.
    changeFontButton_ = MakeButton(page, QStringLiteral("&Change"), QString());
    changeFontButton_->setGeometry(226, 86, 80, 26);

    clusterSizeLabel_ = MakeLabel(page, QStringLiteral("Assume Cluster Size"), 8, 121, 150);
    clusterSizeLabel_->setToolTip(QStringLiteral(
        "All files and subdirectories will be rounded up to a multiple of this value"));
    clusterSizeEdit_ = MakeEdit(page, QStringLiteral("0"), 150, 118, 80);
    clusterSizeLabel_->setBuddy(clusterSizeEdit_);
    clusterSizeEdit_->setToolTip(clusterSizeLabel_->toolTip());
    // Made in reading order, which is the order Tab goes through them.
    detectButton_ = MakeButton(page, QStringLiteral("&Detect"),
                               QStringLiteral("Attempts to detect the cluster size of a drive "
                                              "(Test File Create needs write access)"));
    detectButton_->setGeometry(236, 117, 70, 26);
    // Starts unchecked, which fits the cluster size controls being created enabled. To start it
    // checked, SpaceOnDiskCheckClick would have to run once too.
    spaceOnDiskCheck_ = MakeCheck(page, QStringLiteral("Space on disk"), false, 8, 144, 298);
    spaceOnDiskCheck_->setToolTip(
        QStringLiteral("Counts the blocks each file and directory takes on the disk, a file of "
                       "several hard links once (the cluster size is not used)"));
    // Item 0 creates a test file and item 1 asks the operating system; ReadControls passes the
    // index on as DetectMethodItem.
    detectMethodGroup_ = new platform::RadioGroup(
        QStringLiteral("Detect Cluster Size Method"),
        {QStringLiteral("Test File Create"), QStringLiteral("Get From OS")}, 2, page);
    detectMethodGroup_->setGeometry(8, 166, 298, 48);
    detectMethodGroup_->SetItemIndex(0);
    detectMethodGroup_->setToolTip(QStringLiteral(
        "Select whether Detect creates a test file or obtains cluster size from Operating System"));
    autoDetectCheck_ =
        MakeCheck(page, QStringLiteral("Auto Detect on Drive Change"), false, 8, 216, 298);
    autoDetectCheck_->setToolTip(
        QStringLiteral("Attempts to detect the cluster size every time the drive is changed"));
    excludeLabel_ = MakeLabel(page, QString(), 8, 243, 212, 18);
    // The label shows patterns the user has typed. By default a QLabel guesses whether its text is
    // HTML, and a pattern containing tags would then be shown as formatted text.
    excludeLabel_->setTextFormat(Qt::PlainText);
    excludeButton_ = MakeButton(page, QStringLiteral("Exc&lude..."),
                                QStringLiteral("Names or paths that every walk leaves out"));
    excludeButton_->setGeometry(226, 239, 80, 24);
}

// Both threshold fields are created enabled because the boxes above them start checked, the same
// state EnableThreshold would give. A box that starts unchecked must have its field disabled as
// well. Unchanged directories have no threshold, so the first box controls no field.
void MainWindow::BuildCompare(QWidget* page) {
    includeUnchangedCheck_ = MakeCheck(
        page, QStringLiteral("Include directories with unchanged size"), false, 8, 8, 298);
    includeIncreasesCheck_ =
        MakeCheck(page, QStringLiteral("Include directories with size increase"), true, 8, 38, 298);
    increaseLabel_ = MakeLabel(page, QStringLiteral("Only List Increases Over"), 28, 67, 180);
    // The field and its label belong to the check box above, which is why the label is indented to
    // 28 while the box starts at 8.
    increaseEdit_ = MakeEdit(page, QStringLiteral("0"), 210, 64, 96);
    increaseLabel_->setBuddy(increaseEdit_);
    platform::SetHelpContext(increaseEdit_, platform::help::kValueFields);
    includeDecreasesCheck_ =
        MakeCheck(page, QStringLiteral("Include directories with size decrease"), true, 8, 98, 298);
    decreaseLabel_ = MakeLabel(page, QStringLiteral("Only List Decreases Over"), 28, 127, 180);
    decreaseEdit_ = MakeEdit(page, QStringLiteral("0"), 210, 124, 96);
    decreaseLabel_->setBuddy(decreaseEdit_);
    platform::SetHelpContext(decreaseEdit_, platform::help::kValueFields);

    compareButton_ = MakeGlyphButton(
        page, QStringLiteral("Compare Saved with &Current"),
        QStringLiteral(
            "Compares a previously saved file with the current size of the directory used"),
        "view-refresh", QStyle::SP_BrowserReload);
    compareButton_->setGeometry(8, 168, 298, 30);
    compareFilesButton_ = MakeGlyphButton(page, QStringLiteral("Compare &2 Saved Files"),
                                          QStringLiteral("Compares 2 previously saved files"),
                                          "edit-copy", QStyle::SP_FileDialogContentsView);
    compareFilesButton_->setGeometry(8, 206, 298, 30);
}

}  // namespace app
