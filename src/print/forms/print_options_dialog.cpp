#include "print/forms/print_options_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/system_font.h"
#include "platform/widgets/window_place.h"
#include "print/page_range.h"
#include "print/printed_report.h"

namespace {

constexpr int kRange = 1;      // PageRangeRadio: 0 "All", 1 "Range"
constexpr int kLandscape = 1;  // OrientRadio: 0 "Portrait", 1 "Landscape"

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& hint = {}) {
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    button->setMinimumWidth(89);
    return button;
}

QLineEdit* MakePageEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setFixedWidth(56);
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

PrintOptionsDialog::PrintOptionsDialog(QWidget* owner, PrintOptionsHost host)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      host_(std::move(host)) {
    BuildControls();
    ConnectHandlers();
}

void PrintOptionsDialog::BuildControls() {
    setWindowTitle(QStringLiteral("Printer Options"));
    setFont(platform::SystemFont(QStringLiteral("System"), 13));
    platform::SetHelpContext(this, platform::help::kPrintOptions);
    platform::InstallHelpKey(this);
    PrinterSetupDialog1.HelpContext = platform::help::kPrintOptions;

    Label2 = new QLabel(QStringLiteral("Title"), this);
    PrintTitleEdit = new QLineEdit(this);
    PrintTitleEdit->setMinimumWidth(320);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(Label2);
    titleRow->addWidget(PrintTitleEdit, 1);

    OrientRadio = new platform::RadioGroup(
        QStringLiteral("Orientation"), {QStringLiteral("Portrait"), QStringLiteral("Landscape")}, 1,
        this);
    OrientRadio->SetItemIndex(0);
    PageRangeRadio = new platform::RadioGroup(
        QStringLiteral("Page Range"), {QStringLiteral("All"), QStringLiteral("Range")}, 1, this);
    PageRangeRadio->SetItemIndex(0);
    // The page edits stand beside "Range" inside its group.
    PageStartEdit = MakePageEdit(PageRangeRadio);
    Label1 = new QLabel(QStringLiteral("to"), PageRangeRadio);
    PageEndEdit = MakePageEdit(PageRangeRadio);
    auto* pagesRow = new QHBoxLayout;
    pagesRow->addWidget(PageStartEdit);
    pagesRow->addWidget(Label1);
    pagesRow->addWidget(PageEndEdit);
    pagesRow->addStretch();
    static_cast<QGridLayout*>(PageRangeRadio->layout())->addLayout(pagesRow, 1, 1);
    auto* groupsRow = new QHBoxLayout;
    groupsRow->addWidget(OrientRadio);
    groupsRow->addWidget(PageRangeRadio, 1);

    Label6 = new QLabel(QStringLiteral("Graph (double-click on color to change)"), this);
    Label7 = new QLabel(QStringLiteral("Space used by Directory"), this);
    DirColor = MakeColorEdit(this, Qt::cyan,
                             QStringLiteral("On the graph represents the size of files in the "
                                            "directory (excluding subdirectories)"));
    Label8 = new QLabel(QStringLiteral("Space used by Subdirectories"), this);
    SubDirColor = MakeColorEdit(
        this, Qt::yellow,
        QStringLiteral("On the graph represents the size of files in all subdirectories"));
    auto* colours = new QGridLayout;
    colours->addWidget(Label6, 0, 0, 1, 2);
    colours->addWidget(DirColor, 1, 0);
    colours->addWidget(Label7, 1, 1);
    colours->addWidget(SubDirColor, 2, 0);
    colours->addWidget(Label8, 2, 1);
    colours->setColumnStretch(1, 1);

    DirFontLabel = new QLabel(QStringLiteral("Directory Font"), this);
    DirFontLabel->setToolTip(
        QStringLiteral("The font in which the directory listing will be printed"));
    ChangeFontButton = MakeButton(this, QStringLiteral("&Change"));
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(DirFontLabel, 1);
    fontRow->addWidget(ChangeFontButton);

    SetupButton = MakeButton(this, QStringLiteral("&Setup"), QStringLiteral("Set printer options"));
    PrintButton = MakeButton(this, QStringLiteral("&Print"), QStringLiteral("Starts Printing"));
    PrintButton->setDefault(true);
    CancelButton =
        MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancels without printing"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SetupButton);
    buttons->addStretch();
    buttons->addWidget(PrintButton);
    buttons->addWidget(CancelButton);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addLayout(titleRow);
    column->addLayout(groupsRow);
    column->addLayout(colours);
    column->addLayout(fontRow);
    column->addLayout(buttons);
    // A fixed dialog border.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void PrintOptionsDialog::ConnectHandlers() {
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    connect(SetupButton, &QPushButton::clicked, this, [this] { SetupButtonClick(); });
    connect(ChangeFontButton, &QPushButton::clicked, this, [this] { ChangeFontButtonClick(); });
    connect(PageRangeRadio, &platform::RadioGroup::Clicked, this,
            [this] { PageRangeRadioClick(); });
    for (platform::ColorEdit* edit : {DirColor, SubDirColor}) {
        connect(edit, &platform::ColorEdit::DoubleClicked, this,
                [this, edit] { ColorEditDblClick(edit); });
        connect(edit, &platform::ColorEdit::Entered, this, [this] { ColorEditEnter(); });
    }
    PageStartEdit->installEventFilter(this);
    PageEndEdit->installEventFilter(this);
}

bool PrintOptionsDialog::ShowPrintOptions(QColor& dirColor, QColor& subDirColor,
                                          std::int16_t& pageStart, std::int16_t& pageEnd) {
    PrintTitleEdit->setReadOnly(false);
    PrintTitleEdit->setText(PresetTitle(host_.ResultPath));
    restoreOrientation_ = host_.Printer.Orientation();
    ShowOrientation(restoreOrientation_);
    DirFontLabel->setFont(host_.PrintFontOwn ? host_.PrintFontDialog.Font : host_.DirectoryFont);
    DirColor->SetColor(dirColor);
    SubDirColor->SetColor(subDirColor);
    if (pageEnd != kAllPages) {
        PageRangeRadio->SetItemIndex(kRange);
        PageStartEdit->setText(QString::number(pageStart));
        PageEndEdit->setText(QString::number(pageEnd));
        PageRangeRadioClick();
    }
    adjustSize();  // the layout gives the dialog its size only when shown: centre that size
    platform::CentreOnScreen(this);
    if (exec() != QDialog::Accepted) {
        if (host_.Printer.Orientation() != restoreOrientation_)
            host_.Printer.SetOrientation(restoreOrientation_);
        return false;
    }
    dirColor = DirColor->Color();
    subDirColor = SubDirColor->Color();
    PageRange range;
    if (PageRangeRadio->ItemIndex() == kRange)
        CheckPageRange(PageStartEdit->text(), PageEndEdit->text(), range);
    pageStart = range.PageStart;
    pageEnd = range.PageEnd;
    host_.Printer.SetOrientation(ChosenOrientation());
    return true;
}

void PrintOptionsDialog::PrintButtonClick() {
    host_.PrintTitle = PrintTitleEdit->text();
    if (PageRangeRadio->ItemIndex() != kRange) {
        accept();
        return;
    }
    PageRange range;
    const QString refusal = CheckPageRange(PageStartEdit->text(), PageEndEdit->text(), range);
    if (!refusal.isEmpty()) {
        platform::MessageDlg(refusal, platform::MsgKind::Warning, platform::MsgButtons::Ok);
        return;
    }
    accept();
}

void PrintOptionsDialog::CancelButtonClick() {
    reject();
}

void PrintOptionsDialog::SetupButtonClick() {
    platform::Printer& printer = host_.Printer;
    printer.SetOrientation(ChosenOrientation());
    const QPageLayout::Orientation before = printer.Orientation();
    PrinterSetupDialog1.Printer = printer.Device();
    PrinterSetupDialog1.Execute(this);
    if (printer.Orientation() != before) restoreOrientation_ = printer.Orientation();
    ShowOrientation(printer.Orientation());
}

void PrintOptionsDialog::ChangeFontButtonClick() {
    if (!host_.PrintFontDialog.Execute(this)) return;
    DirFontLabel->setFont(host_.PrintFontDialog.Font);
    host_.PrintFontOwn = true;
}

void PrintOptionsDialog::PageRangeRadioClick() {
    const bool range = PageRangeRadio->ItemIndex() == kRange;
    PageStartEdit->setEnabled(range);
    PageEndEdit->setEnabled(range);
}

void PrintOptionsDialog::PageEditKeyPress(QChar& key) {
    // The Delete key types the character 127 here: it passes like Backspace.
    const bool typed = key >= QLatin1Char(' ') && key != QChar(0x7f);
    if (typed && (key < QLatin1Char('0') || key > QLatin1Char('9'))) key = QChar();
}

void PrintOptionsDialog::ColorEditDblClick(QObject* sender) {
    if (host_.ColorEditDblClick) host_.ColorEditDblClick(sender);
}

void PrintOptionsDialog::ColorEditEnter() {
    OrientRadio->Button(std::max(OrientRadio->ItemIndex(), 0))->setFocus();
}

bool PrintOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // A key may type more than one character (a composed text, a character beyond the
        // basic plane): every one of them must pass.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        for (QChar key : text) {
            PageEditKeyPress(key);
            if (key.isNull()) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QPageLayout::Orientation PrintOptionsDialog::ChosenOrientation() const {
    return OrientRadio->ItemIndex() == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void PrintOptionsDialog::ShowOrientation(QPageLayout::Orientation orientation) {
    OrientRadio->SetItemIndex(orientation == QPageLayout::Landscape ? kLandscape : 0);
}

}  // namespace print
