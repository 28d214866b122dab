// The main window's controls: captions, items, defaults, hints and places (client area
// 545 x 348, laid out by hand).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/directory_list_box.h"
#include "app/quillmere_form.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/glyph_icon.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/system_font.h"

namespace {

const QColor kNavy(0, 0, 128);

// The parent owns the label, as with the other helpers here, so nothing deletes these controls by
// hand. x and y count from the parent's corner, which for the option pages is the page and not the
// window.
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

// Leaves the position to the caller: the bottom row is laid out in a loop, the buttons on the
// pages one by one.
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

// The checked state is set before ConnectHandlers runs, so no toggled handler sees it. A box that
// starts unchecked and governs other controls needs those controls disabled by hand when they are
// built.
QCheckBox* MakeCheck(QWidget* parent, const QString& caption, bool checked, int x, int y, int w) {
    auto* check = new QCheckBox(caption, parent);
    check->setChecked(checked);
    check->setGeometry(x, y, w, 22);
    return check;
}

// Changes one role in a copy of the widget's palette, so its other colours stay as they were.
// WindowText is the role in which a label draws its text.
void SetTextColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

}  // namespace

// Gives the control pointers their values; the header sets none, so no handler or other method may
// use them before this has run. It also sets up the dialogs, which are plain members and not child
// widgets.
void TQuillmereForm::BuildControls() {
    setWindowTitle(QStringLiteral("Quillmere"));
    // Replaces the whole set of window flags. There is no maximize button, in keeping with the
    // fixed size below. Changing the flags of a visible window would hide it, so this belongs
    // here, before the first show.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(platform::GlyphIcon("drive-harddisk", QStyle::SP_DriveHDIcon));
    setFixedSize(545, 348);
    // Child controls inherit this font unless they are given their own, as TitleLabel and
    // DirFontLabel are.
    setFont(platform::SystemFont(QStringLiteral("System"), 13, true));
    // The same topic number that HelpButtonClick opens; the pages and some of the fields set their
    // own numbers.
    platform::SetHelpContext(this, 10001);

    TitleLabel = MakeLabel(this, QStringLiteral("Quillmere"), 10, 4, 196, 36);
    TitleLabel->setFont(platform::SystemFont(QStringLiteral("Arial"), 24, true, false, true));
    SetTextColor(TitleLabel, kNavy);

    Label2 = MakeLabel(this, QString(), 10, 44, 196);
    SetTextColor(Label2, kNavy);
    DirectoryListBox1 = new TDirectoryListBox(this);
    DirectoryListBox1->setGeometry(10, 64, 196, 210);
    DirectoryListBox1->setToolTip(
        QStringLiteral("Select a directory to start from if not totalling whole drive"));
    // The box ends at 280 + 26 = 306, level with the tabs at 8 + 298 = 306, which leaves 8 pixels
    // above the button row at 314.
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setGeometry(10, 280, 196, 26);
    DriveComboBox1->setToolTip(
        QStringLiteral("Click on this to select which drive is to be viewed"));

    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setGeometry(216, 8, 321, 298);
    // One row per tab, in tab order: caption, help topic and the method that fills the page. A new
    // page needs a row here and a build method with the same signature.
    const struct {
        const char* caption;
        int help;
        void (TQuillmereForm::*build)(QWidget*);
    } pages[] = {{"Options 1", 10002, &TQuillmereForm::BuildOptions1},
                 {"Options 2", 10004, &TQuillmereForm::BuildOptions2},
                 {"Compare", 10005, &TQuillmereForm::BuildCompare}};
    for (const auto& page : pages) {
        // Created without a parent because addTab takes ownership of the page.
        auto* widget = new QWidget;
        platform::SetHelpContext(widget, page.help);
        (this->*page.build)(widget);
        TabbedNotebook1->addTab(widget, QLatin1String(page.caption));
    }

    // In these captions "&" marks the letter used with Alt. The letters within the row must
    // differ: S, O, x, A, H and e.
    StartButton = MakeGlyphButton(this, QStringLiteral("&Start"),
                                  QStringLiteral("Starts totalling the size of files"),
                                  "system-search", QStyle::SP_MediaPlay);
    OpenButton = MakeGlyphButton(this, QStringLiteral("&Open"),
                                 QStringLiteral("Opens a previously saved Quillmere file"),
                                 "document-open", QStyle::SP_DialogOpenButton);
    CloseButton = MakeGlyphButton(this, QStringLiteral("E&xit"),
                                  QStringLiteral("Exits the program, returning to Windows"),
                                  "application-exit", QStyle::SP_DialogCloseButton);
    AboutButton = MakeGlyphButton(this, QStringLiteral("&About"),
                                  QStringLiteral("Displays information about the program"),
                                  "help-about", QStyle::SP_MessageBoxInformation);
    HelpButton = MakeGlyphButton(this, QStringLiteral("&Help"),
                                 QStringLiteral("Displays the Help file introduction"),
                                 "help-contents", QStyle::SP_DialogHelpButton);
    SetupButton = MakeGlyphButton(this, QStringLiteral("S&etup"), QString(), "preferences-system",
                                  QStyle::SP_ComputerIcon);
    // Places the row from left to right in the order of the list, not in the order of creation.
    // Buttons 82 wide at steps of 88 leave gaps of 6: they start at 10, 98, 186, 274, 362 and 450,
    // and the last ends at 532, within the window's 545. A seventh would not fit at this width.
    int x = 10;
    for (QPushButton* button :
         {StartButton, OpenButton, SetupButton, AboutButton, HelpButton, CloseButton}) {
        button->setGeometry(x, 314, 82, 28);
        x += 88;
    }

    OpenDialog1.Title = QStringLiteral("Open Quillmere File");
    OpenDialog1.Filter = QStringLiteral("Directory Files (*.QMF)|*.QMF");
    OpenDialog1.DefaultExt = QStringLiteral("QMF");
    OpenDialog1.Options = platform::kHideReadOnly | platform::kShowHelp;
    OpenDialog1.HelpContext = 10009;
    ColorDialog1.ShowHelpButton = true;
    ColorDialog1.HelpContext = 10008;
    // Both dialogs start out alike. The font set here lasts until the first paint, when
    // FirstPaintWork replaces it with the font of DirFontLabel; the size limits and help settings
    // remain.
    for (platform::FontDialog* dialog : {&FontDialog1, &PrintFontDialog}) {
        dialog->Font = platform::SystemFont(QStringLiteral("MS Sans Serif"), 11);
        dialog->MinFontSize = 4;
        dialog->MaxFontSize = 30;
        dialog->ShowHelpButton = true;
        dialog->HelpContext = 10007;
    }
}

void TQuillmereForm::BuildOptions1(QWidget* page) {
    // StartButtonClick passes the index of the chosen item to SortKeyOfItem, so the order of these
    // captions carries meaning and can't be changed here alone.
    SortRadioGroup = new platform::RadioGroup(
        QStringLiteral("Sort by"),
        {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Files")}, 3, page);
    SortRadioGroup->setGeometry(8, 8, 298, 52);
    SortRadioGroup->SetItemIndex(0);
    // CurrentUnits reads this group and the decimals group by item index, so the items of both
    // must stay in the order that UnitsFromGroups expects.
    DispSizeGroup = new platform::RadioGroup(
        QStringLiteral("Display"),
        {QStringLiteral("Bytes"), QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB")},
        1, page);
    DispSizeGroup->setGeometry(8, 68, 145, 118);
    DispSizeGroup->SetItemIndex(0);
    DecPlacesGroup = new platform::RadioGroup(QStringLiteral("Decimals"),
                                              {QStringLiteral("0 dp"), QStringLiteral("1 dp"),
                                               QStringLiteral("2 dp"), QStringLiteral("3 dp")},
                                              1, page);
    DecPlacesGroup->setGeometry(161, 68, 145, 118);
    DecPlacesGroup->SetItemIndex(0);
    // Matches the choice of "Bytes" above. DispSizeGroupClick keeps this rule later, but it is not
    // connected yet, so the first state is set by hand.
    DecPlacesGroup->setEnabled(false);
    Label1 = MakeLabel(page, QStringLiteral("Only List Directories Over"), 8, 203, 200);
    // Holds free text; it becomes a number only when Start passes it to ParseSizeField, so a wrong
    // entry goes unnoticed until then.
    MaxFilterEdit = MakeEdit(page, QStringLiteral("0"), 210, 200, 96);
    platform::SetHelpContext(MaxFilterEdit, 10003);
}

void TQuillmereForm::BuildOptions2(QWidget* page) {
    Label6 = MakeLabel(page, QStringLiteral("Graph (double-click on color to change)"), 8, 8, 298);
    Label7 = MakeLabel(page, QStringLiteral("Space used by Directory"), 8, 35, 200);
    // The color shown in the field is also the stored setting: ColorEditDblClick reads it from
    // here and writes the new choice back.
    DirColor = new platform::ColorEdit(Qt::cyan, page);
    DirColor->setGeometry(226, 32, 80, 22);
    DirColor->setToolTip(QStringLiteral(
        "On the graph represents the size of files in the directory (excluding subdirectories)"));
    Label8 = MakeLabel(page, QStringLiteral("Space used by Subdirectories"), 8, 63, 210);
    SubDirColor = new platform::ColorEdit(Qt::yellow, page);
    SubDirColor->setGeometry(226, 60, 80, 22);
    SubDirColor->setToolTip(
        QStringLiteral("On the graph represents the size of files in all subdirectories"));

    // The label is a sample and a store at once. FirstPaintWork copies its font into both font
    // dialogs, and ChangeFontButtonClick writes the chosen font back, so styling this label
    // changes the directory font too.
    DirFontLabel = MakeLabel(page, QStringLiteral("Directory Font"), 8, 95, 210, 22);
    DirFontLabel->setFont(platform::SystemFont(QStringLiteral("MS Sans Serif"), 11, true));
    DirFontLabel->setToolTip(
        QStringLiteral("The font in which the directory listing will be displayed"));
    ChangeFontButton = MakeButton(page, QStringLiteral("&Change"), QString());
    ChangeFontButton->setGeometry(226, 92, 80, 26);

    Label9 = MakeLabel(page, QStringLiteral("Assume Cluster Size"), 8, 133, 150);
    Label9->setToolTip(QStringLiteral(
        "All files and subdirectories will be rounded up to a multiple of this value"));
    ClusterEdit = MakeEdit(page, QStringLiteral("0"), 150, 130, 80);
    // Takes the hint from the label so that the two can't drift apart; Label9 must have its hint
    // first.
    ClusterEdit->setToolTip(Label9->toolTip());
    DetectButton = MakeButton(
        page, QStringLiteral("&Detect"),
        QStringLiteral(
            "Attempts to detect the cluster size of a drive (will not work on compressed drives)"));
    DetectButton->setGeometry(236, 129, 70, 26);
    DetectByRadio = new platform::RadioGroup(
        QStringLiteral("Detect Cluster Size Method"),
        {QStringLiteral("Test File Create"), QStringLiteral("Get From OS")}, 2, page);
    DetectByRadio->setGeometry(8, 164, 298, 52);
    DetectByRadio->SetItemIndex(0);
    DetectByRadio->setToolTip(QStringLiteral(
        "Select whether Detect creates a test file or obtains cluster size from Operating System"));
    // No handler is connected to this box. DriveComboBox1Change reads it after a drive is picked
    // in the drive box, so checking it does nothing until the next such change.
    AutoDetectCheck =
        MakeCheck(page, QStringLiteral("Auto Detect on Drive Change"), false, 8, 226, 298);
    AutoDetectCheck->setToolTip(
        QStringLiteral("Attempts to detect the cluster size every time the drive is changed"));
}

// The two threshold fields start enabled because their boxes start checked. EnableThreshold keeps
// each pair in step only after a toggle, so a changed default here needs the label and field set
// to match.
void TQuillmereForm::BuildCompare(QWidget* page) {
    IncludeUnchangedCheck = MakeCheck(
        page, QStringLiteral("Include directories with unchanged size"), false, 8, 8, 298);
    IncludeUpCheck =
        MakeCheck(page, QStringLiteral("Include directories with size increase"), true, 8, 38, 298);
    // Label and field belong to the box above: the label is indented to 28 from the box's 8, and
    // IncludeUpCheckClick enables or disables both.
    IncLabel = MakeLabel(page, QStringLiteral("Only List Increases Over"), 28, 67, 180);
    MaxCompareEdit = MakeEdit(page, QStringLiteral("0"), 210, 64, 96);
    platform::SetHelpContext(MaxCompareEdit, 10003);
    IncludeDownCheck =
        MakeCheck(page, QStringLiteral("Include directories with size decrease"), true, 8, 98, 298);
    DecLabel = MakeLabel(page, QStringLiteral("Only List Decreases Over"), 28, 127, 180);
    MinCompareEdit = MakeEdit(page, QStringLiteral("0"), 210, 124, 96);
    platform::SetHelpContext(MinCompareEdit, 10003);

    // Both compare buttons run CompareButtonClick, which is told by its sender argument which one
    // was pressed, so the two must remain separate objects.
    CompareButton = MakeGlyphButton(
        page, QStringLiteral("Compare Saved with &Current"),
        QStringLiteral(
            "Compares a previously saved file with the current size of the directory used"),
        "view-refresh", QStyle::SP_BrowserReload);
    CompareButton->setGeometry(8, 168, 298, 30);
    Compare2FilesButton = MakeGlyphButton(page, QStringLiteral("Compare 2 &Saved Files"),
                                          QStringLiteral("Compares 2 previously saved files"),
                                          "edit-copy", QStyle::SP_FileDialogContentsView);
    Compare2FilesButton->setGeometry(8, 206, 298, 30);
}
