/*
 * Runs the modal dialog in which a print is set up, and turns its controls into a PrintSettings.
 * The constructor builds, names and connects the controls; ShowPrintOptions then fills them, runs
 * the dialog and reads them back. Title and font go into chosen_ while the dialog is open, whereas
 * colours, check boxes, pages and orientation are read from the controls after it is accepted. The
 * printer itself is shared state: the set-up button changes its orientation at once, so
 * restoreOrientation_ remembers what a cancelled dialog has to put back.
 */
#include "print/forms/print_options_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "platform/widgets/color_choice.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/system_font.h"
#include "platform/widgets/window_place.h"
#include "print/page_range.h"
#include "print/printed_report.h"

namespace {

constexpr int kRange = 1;      // pageRangeGroup_: 0 "All", 1 "Range"
constexpr int kLandscape = 1;  // orientationGroup_: 0 "Portrait", 1 "Landscape"

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& hint = {}) {
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    // In a dialog a QPushButton is auto-default and would become the default button while it has
    // the focus. Turning this off leaves the default with printButton_, which gets it explicitly.
    button->setAutoDefault(false);
    button->setMinimumWidth(89);
    return button;
}

QLineEdit* MakePageEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setFixedWidth(56);
    // Matches the initial choice "All"; PageRangeRadioClick enables the edit when "Range" is
    // chosen.
    edit->setEnabled(false);
    return edit;
}

platform::ColorEdit* MakeColorEdit(QWidget* parent, const QColor& color, const QString& hint) {
    auto* edit = new platform::ColorEdit(color, parent);
    edit->setToolTip(hint);
    edit->setFixedSize(41, 21);
    return edit;
}

}  // namespace

namespace print {

// CustomizeWindowHint drops the default window decorations, so the frame has just the hints
// listed. BuildControls must run first: the control pointers have no value until then, and the
// other two calls use them.
PrintOptionsDialog::PrintOptionsDialog(QWidget* owner, PrintOptionsHost host,
                                       const platform::Services& services)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      host_(std::move(host)),
      services_(services) {
    BuildControls();
    NameControls();
    ConnectHandlers();
}

void PrintOptionsDialog::BuildControls() {
    setWindowTitle(QStringLiteral("Printer Options"));
    setFont(platform::SystemFont(QStringLiteral("System"), 13));
    platform::SetHelpContext(this, platform::help::kPrintOptions);
    platform::InstallHelpKey(this, services_.Desktop, services_.Messages);
    printerSetupDialog_.HelpContext = platform::help::kPrintOptions;

    titleLabel_ = new QLabel(QStringLiteral("Title"), this);
    titleEdit_ = new QLineEdit(this);
    titleLabel_->setBuddy(titleEdit_);
    titleEdit_->setMinimumWidth(320);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(titleLabel_);
    titleRow->addWidget(titleEdit_, 1);

    orientationGroup_ = new platform::RadioGroup(
        QStringLiteral("Orientation"), {QStringLiteral("Portrait"), QStringLiteral("Landscape")}, 1,
        this);
    orientationGroup_->SetItemIndex(0);
    pageRangeGroup_ = new platform::RadioGroup(
        QStringLiteral("Page Range"), {QStringLiteral("All"), QStringLiteral("Range")}, 1, this);
    pageRangeGroup_->SetItemIndex(0);
    // The page edits stand beside "Range" inside its group.
    pageStartEdit_ = MakePageEdit(pageRangeGroup_);
    pageToLabel_ = new QLabel(QStringLiteral("to"), pageRangeGroup_);
    pageEndEdit_ = MakePageEdit(pageRangeGroup_);
    pageStartEdit_->setAccessibleName(QStringLiteral("First page"));
    pageEndEdit_->setAccessibleName(QStringLiteral("Last page"));
    auto* pagesRow = new QHBoxLayout;
    pagesRow->addWidget(pageStartEdit_);
    pagesRow->addWidget(pageToLabel_);
    pagesRow->addWidget(pageEndEdit_);
    pagesRow->addStretch();
    // The cast is unchecked, so it relies on RadioGroup laying its items out in a QGridLayout. A
    // change of the layout there has to be followed here.
    static_cast<QGridLayout*>(pageRangeGroup_->layout())->addLayout(pagesRow, 1, 1);
    auto* groupsRow = new QHBoxLayout;
    groupsRow->addWidget(orientationGroup_);
    groupsRow->addWidget(pageRangeGroup_, 1);

    graphLabel_ = new QLabel(QStringLiteral("Graph (Space or double-click to change)"), this);
    dirColorLabel_ = new QLabel(QStringLiteral("Space used by Directory"), this);
    // The two colours given here are placeholders: ShowPrintOptions replaces them before the
    // dialog is seen.
    dirColorEdit_ = MakeColorEdit(this, Qt::cyan,
                                  QStringLiteral("On the graph represents the size of files in the "
                                                 "directory (excluding subdirectories)"));
    dirColorLabel_->setBuddy(dirColorEdit_);
    subDirColorLabel_ = new QLabel(QStringLiteral("Space used by Subdirectories"), this);
    subDirColorEdit_ = MakeColorEdit(
        this, Qt::yellow,
        QStringLiteral("On the graph represents the size of files in all subdirectories"));
    subDirColorLabel_->setBuddy(subDirColorEdit_);
    auto* colours = new QGridLayout;
    colours->addWidget(graphLabel_, 0, 0, 1, 2);
    colours->addWidget(dirColorEdit_, 1, 0);
    colours->addWidget(dirColorLabel_, 1, 1);
    colours->addWidget(subDirColorEdit_, 2, 0);
    colours->addWidget(subDirColorLabel_, 2, 1);
    colours->setColumnStretch(1, 1);

    fontLabel_ = new QLabel(QStringLiteral("Directory Font"), this);
    fontLabel_->setToolTip(
        QStringLiteral("The font in which the directory listing will be printed"));
    // The letter after & is the Alt shortcut. C here and M, L, S and P below differ, and a new
    // caption should not reuse one of them.
    changeFontButton_ = MakeButton(this, QStringLiteral("&Change"));
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(fontLabel_, 1);
    fontRow->addWidget(changeFontButton_);
    treemapCheck_ = new QCheckBox(QStringLiteral("Add a page with the tree&map"), this);
    treemapCheck_->setToolTip(
        QStringLiteral("Prints the treemap of the result on a page after the listing"));

    factsPageCheck_ =
        new QCheckBox(QStringLiteral("Add a page of the &largest files and owners"), this);
    factsPageCheck_->setToolTip(
        QStringLiteral("After the report, the result's Largest Files and Owners lists"));

    setupButton_ =
        MakeButton(this, QStringLiteral("&Setup"), QStringLiteral("Set printer options"));
    printButton_ = MakeButton(this, QStringLiteral("&Print"), QStringLiteral("Starts Printing"));
    printButton_->setDefault(true);
    cancelButton_ =
        MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancels without printing"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(setupButton_);
    buttons->addStretch();
    buttons->addWidget(printButton_);
    buttons->addWidget(cancelButton_);

    // Given the dialog as parent, this becomes its layout. The rows above were made without a
    // parent and are owned through the addLayout calls below.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addLayout(titleRow);
    column->addLayout(groupsRow);
    column->addLayout(colours);
    column->addLayout(fontRow);
    column->addWidget(treemapCheck_);
    column->addWidget(factsPageCheck_);
    column->addLayout(buttons);
    // A fixed dialog border.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

// Object names for finding the controls (tests, accessibility): each member's name.
void PrintOptionsDialog::NameControls() {
    // A control added to the dialog needs its line here to be found by name. The list reads the
    // pointers, so it must run after BuildControls.
    const std::pair<QObject*, const char*> names[] = {
        {titleLabel_, "titleLabel"},
        {titleEdit_, "titleEdit"},
        {orientationGroup_, "orientationGroup"},
        {pageRangeGroup_, "pageRangeGroup"},
        {pageStartEdit_, "pageStartEdit"},
        {pageToLabel_, "pageToLabel"},
        {pageEndEdit_, "pageEndEdit"},
        {graphLabel_, "graphLabel"},
        {dirColorLabel_, "dirColorLabel"},
        {dirColorEdit_, "dirColorEdit"},
        {subDirColorLabel_, "subDirColorLabel"},
        {subDirColorEdit_, "subDirColorEdit"},
        {fontLabel_, "fontLabel"},
        {changeFontButton_, "changeFontButton"},
        {treemapCheck_, "treemapCheck"},
        {factsPageCheck_, "factsPageCheck"},
        {setupButton_, "setupButton"},
        {printButton_, "printButton"},
        {cancelButton_, "cancelButton"},
    };
    for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));
}

void PrintOptionsDialog::ConnectHandlers() {
    connect(printButton_, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    connect(setupButton_, &QPushButton::clicked, this, [this] { SetupButtonClick(); });
    connect(changeFontButton_, &QPushButton::clicked, this, [this] { ChangeFontButtonClick(); });
    connect(pageRangeGroup_, &platform::RadioGroup::Clicked, this,
            [this] { PageRangeRadioClick(); });
    // The lambda copies the pointer, so each connection keeps its own edit after the loop variable
    // has moved on.
    for (platform::ColorEdit* edit : {dirColorEdit_, subDirColorEdit_}) {
        connect(edit, &platform::ColorEdit::DoubleClicked, this,
                [this, edit] { ColorEditDblClick(*edit); });
    }
    // Both page edits share the dialog's eventFilter, which does not look at which of them sent
    // the key.
    pageStartEdit_->installEventFilter(this);
    pageEndEdit_->installEventFilter(this);
}

std::optional<PrintSettings> PrintOptionsDialog::ShowPrintOptions(const PrintSettings& settings) {
    // A working copy: the handlers change chosen_ while the dialog is open, and the caller's
    // settings stay untouched. It is returned only after Print.
    chosen_ = settings;
    titleEdit_->setReadOnly(false);
    // The title comes from the result's path, whatever settings.Title holds.
    titleEdit_->setText(PresetTitle(host_.ResultPath));
    // Must be read before the dialog runs, because SetupButtonClick sets the printer's orientation
    // while it is open.
    restoreOrientation_ = host_.Printer.Orientation();
    ShowOrientation(restoreOrientation_);
    fontLabel_->setFont(chosen_.FontOwn ? chosen_.Font : host_.DirectoryFont);
    dirColorEdit_->SetColor(chosen_.Colors.Dir);
    subDirColorEdit_->SetColor(chosen_.Colors.SubDir);
    treemapCheck_->setChecked(chosen_.Treemap);
    factsPageCheck_->setChecked(chosen_.FactsPage);
    // A last page of kAllPages stands for the whole report; the controls then stay as
    // BuildControls left them, on "All" with disabled edits. For a stored range of 2 to 5 the
    // radio button moves to "Range" and the edits show 2 and 5.
    if (chosen_.Pages.PageEnd != kAllPages) {
        pageRangeGroup_->SetItemIndex(kRange);
        pageStartEdit_->setText(QString::number(chosen_.Pages.PageStart));
        pageEndEdit_->setText(QString::number(chosen_.Pages.PageEnd));
        // Called directly to enable the edits, since the choice was made by code and not by a
        // click.
        PageRangeRadioClick();
    }
    adjustSize();  // the layout gives the dialog its size only when shown: centre that size
    platform::CentreOnScreen(this);
    if (exec() != QDialog::Accepted) {
        // SetupButtonClick may have given the printer the orientation of the radio buttons. On any
        // way out but Print it gets the remembered one back, and is left alone when it already has
        // it.
        if (host_.Printer.Orientation() != restoreOrientation_)
            host_.Printer.SetOrientation(restoreOrientation_);
        return std::nullopt;
    }
    chosen_.Colors = {dirColorEdit_->Color(), subDirColorEdit_->Color()};
    chosen_.Treemap = treemapCheck_->isChecked();
    chosen_.FactsPage = factsPageCheck_->isChecked();
    // With "All" chosen the range stays as constructed, so page numbers left in the disabled edits
    // have no effect.
    PageRange range;
    // PrintButtonClick has already accepted these same texts, so the refusal text is not looked at
    // again; the call is there to fill range.
    if (pageRangeGroup_->ItemIndex() == kRange)
        CheckPageRange(pageStartEdit_->text(), pageEndEdit_->text(), range);
    chosen_.Pages = range;
    chosen_.Orientation = ChosenOrientation();
    // The radio buttons alone do not touch the printer, so the choice reaches it here, before the
    // caller starts printing.
    host_.Printer.SetOrientation(chosen_.Orientation);
    return chosen_;
}

void PrintOptionsDialog::PrintButtonClick() {
    // Stored before the page check, as ShowPrintOptions does not read the title edit again. If the
    // check fails, the next press overwrites it.
    chosen_.Title = titleEdit_->text();
    if (pageRangeGroup_->ItemIndex() != kRange) {
        accept();
        return;
    }
    // Used for the check alone; ShowPrintOptions fills its own range after the dialog has closed.
    PageRange range;
    const QString refusal = CheckPageRange(pageStartEdit_->text(), pageEndEdit_->text(), range);
    if (!refusal.isEmpty()) {
        platform::MessageDlg(services_.Messages, refusal, platform::MsgKind::Warning,
                             platform::MsgButtons::Ok);
        // The dialog stays open with the texts as typed, so that the user can correct them.
        return;
    }
    accept();
}

// Makes exec return something other than Accepted, which leads ShowPrintOptions to restore the
// orientation and return nothing.
void PrintOptionsDialog::CancelButtonClick() {
    reject();
}

void PrintOptionsDialog::SetupButtonClick() {
    platform::Printer& printer = host_.Printer;
    // The set-up dialog works on the printer itself, so it first gets the orientation chosen here
    // and opens with what the user sees.
    printer.SetOrientation(ChosenOrientation());
    // Read after the line above, so that the comparison below catches a change made by the set-up
    // dialog and not the one just made here. Say the printer was Portrait and Landscape is chosen
    // here: if the set-up leaves Landscape, restoreOrientation_ stays Portrait and Cancel goes
    // back to it.
    const QPageLayout::Orientation before = printer.Orientation();
    printerSetupDialog_.Printer = printer.Device();
    printerSetupDialog_.FileTitle = titleEdit_->text();
    // The answer is not needed: what the set-up did is read from the printer below.
    services_.Dialogs.Answer(printerSetupDialog_, this);
    // An orientation changed in the set-up outlasts Cancel. From Portrait to Landscape there,
    // Landscape becomes the one to restore.
    if (printer.Orientation() != before) restoreOrientation_ = printer.Orientation();
    ShowOrientation(printer.Orientation());
}

void PrintOptionsDialog::ChangeFontButtonClick() {
    fontDialog_.Font = chosen_.Font;
    // When cancelled, font and FontOwn stay as they were, and so does the label.
    if (!services_.Dialogs.Answer(fontDialog_, this)) return;
    chosen_.Font = fontDialog_.Font;
    // Marks the font as the print's own, so that ShowPrintOptions shows it instead of the
    // directory font when it is given these settings.
    chosen_.FontOwn = true;
    fontLabel_->setFont(chosen_.Font);
}

// Enables the edits for "Range" and disables them for "All". Their texts are kept, so switching
// back shows the earlier numbers.
void PrintOptionsDialog::PageRangeRadioClick() {
    const bool range = pageRangeGroup_->ItemIndex() == kRange;
    pageStartEdit_->setEnabled(range);
    pageEndEdit_->setEnabled(range);
}

// Clears key to the null character to refuse it, which eventFilter tests. So 'a' and '-' are
// cleared, '7' stays, and Backspace (8) passes because it lies below the blank.
void PrintOptionsDialog::PageEditKeyPress(QChar& key) {
    // The Delete key types the character 127 here: it passes like Backspace.
    const bool typed = key >= QLatin1Char(' ') && key != QChar(0x7f);
    if (typed && (key < QLatin1Char('0') || key > QLatin1Char('9'))) key = QChar();
}

// The edit holds its colour by itself. It reaches chosen_ only after Print, so Cancel drops it.
void PrintOptionsDialog::ColorEditDblClick(platform::ColorEdit& sender) {
    platform::ChooseFieldColor(services_.Dialogs, sender, this);
}

// Runs before the page edit sees the event; returning true keeps the key from it. Keys without
// text, such as the arrows, skip the loop and pass.
bool PrintOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // A key may type more than one character (a composed text, a character beyond the
        // basic plane): every one of them must pass.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // The loop works on a copy of each character, so a key is passed or dropped whole: a text
        // of "1a" is dropped with its 1.
        for (QChar key : text) {
            PageEditKeyPress(key);
            if (key.isNull()) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Any index other than kLandscape counts as Portrait, including that of no selection.
QPageLayout::Orientation PrintOptionsDialog::ChosenOrientation() const {
    return orientationGroup_->ItemIndex() == kLandscape ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait;
}

// The counterpart of ChosenOrientation: it moves the radio buttons and leaves the printer alone.
void PrintOptionsDialog::ShowOrientation(QPageLayout::Orientation orientation) {
    orientationGroup_->SetItemIndex(orientation == QPageLayout::Landscape ? kLandscape : 0);
}

}  // namespace print
