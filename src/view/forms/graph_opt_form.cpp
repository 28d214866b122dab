/*
 * Builds and runs a modal dialog that edits a value range as two texts. ExecuteRange fills the
 * fields, centres the dialog and waits in exec(); OK hands both texts to CheckRange, which fills
 * EnteredMin and EnteredMax, and the dialog closes with acceptance only when the check passes. The
 * revert button goes through the same ShowRange as the opening does, with the pair kept by the
 * constructor. An event filter on both edits turns small letters into capitals before a field
 * receives them.
 */
#include "view/forms/graph_opt_form.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/system_font.h"
#include "platform/widgets/window_place.h"
#include "view/range_value.h"

namespace {

// Pixels of a fixed layout: the edits end at 128 + 97 = 225, which leaves the same 16 pixels on
// the right of the 241 as kLabelLeft leaves on the left.
constexpr int kClientWidth = 241;
constexpr int kClientHeight = 193;
constexpr int kLabelLeft = 16;
constexpr int kEditLeft = 128;
constexpr int kEditWidth = 97;
constexpr int kRowHeight = 24;
constexpr int kButtonHeight = 27;
constexpr int kButtonWidth = 89;

QLabel* MakeLabel(QWidget* parent, const QString& caption, int top) {
    auto* label = new QLabel(caption, parent);
    // 128 - 16 - 4 = 108 pixels wide, so a label stops four pixels short of its edit.
    label->setGeometry(kLabelLeft, top, kEditLeft - kLabelLeft - 4, kRowHeight);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, int top) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(kEditLeft, top, kEditWidth, kRowHeight);
    platform::SetHelpContext(edit, platform::help::kValueFields);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& hint, int left,
                        int top, int width) {
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    button->setGeometry(left, top, width, kButtonHeight);
    return button;
}

}  // namespace

TGraphOptForm::TGraphOptForm(QWidget* owner, tally::SizeValue originalMin,
                             tally::SizeValue originalMax)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      originalMin_(originalMin),
      originalMax_(originalMax) {
    setWindowTitle(QStringLiteral("Graph Values"));
    setFont(platform::SystemFont(QStringLiteral("System"), 13));
    setFixedSize(kClientWidth, kClientHeight);
    platform::SetHelpContext(this, platform::help::kGraphValues);
    platform::InstallHelpKey(this);

    Label1 = new QLabel(QStringLiteral("Graph Values"), this);
    Label1->setFont(platform::SystemFont(QStringLiteral("Arial"), 19, true));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, 8, kClientWidth, 28);
    Label2 = MakeLabel(this, QStringLiteral("Minimum Value"), 48);
    MinEdit = MakeEdit(this, 48);
    Label3 = MakeLabel(this, QStringLiteral("Maximum Value"), 82);
    MaxEdit = MakeEdit(this, 82);
    const int revertWidth = 145;
    BitBtn1 = MakeButton(this, QStringLiteral("&Revert to Original"),
                         QStringLiteral("Reverts to the original graph values used"),
                         (kClientWidth - revertWidth) / 2, 118, revertWidth);
    // The pair and its gap take 2 * 89 + 16 = 194 pixels; (241 - 194) / 2 = 23, so OK starts at 23
    // and Cancel at 23 + 89 + 16 = 128.
    const int pairLeft = (kClientWidth - 2 * kButtonWidth - 16) / 2;
    OKButton = MakeButton(this, QStringLiteral("OK"), QStringLiteral("Use the details entered"),
                          pairLeft, 156, kButtonWidth);
    CancelButton =
        MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("Return without changing"),
                   pairLeft + kButtonWidth + 16, 156, kButtonWidth);
    OKButton->setDefault(true);

    // The capitals depend on this: without the filter the edits would take their key presses
    // directly.
    for (QLineEdit* edit : {MinEdit, MaxEdit}) edit->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
}

bool TGraphOptForm::ExecuteRange(tally::SizeValue& min, tally::SizeValue& max) {
    ShowRange(min, max);
    platform::CentreOnScreen(this);
    // Cancel and the title bar's close button both end in a rejection and leave here, so the
    // entered pair is read only after OK has filled it; the constructor gives it no value.
    if (exec() != QDialog::Accepted) return false;
    min = EnteredMin;
    max = EnteredMax;
    return true;
}

void TGraphOptForm::ShowRange(tally::SizeValue min, tally::SizeValue max) {
    MinEdit->setText(view::FormatRangeValue(min));
    MaxEdit->setText(view::FormatRangeValue(max));
}

void TGraphOptForm::OKButtonClick() {
    QString message;
    // Acceptance returns at once; a refusal picks a text for the warning below and leaves the
    // dialog open with both fields as typed, ready for correction.
    switch (view::CheckRange(MinEdit->text(), MaxEdit->text(), EnteredMin, EnteredMax)) {
        case view::RangeCheck::Accepted:
            accept();
            return;
        case view::RangeCheck::InvalidMinimum:
            message = QStringLiteral("Invalid Minimum Value entered");
            break;
        case view::RangeCheck::InvalidMaximum:
            message = QStringLiteral("Invalid Maximum Value entered");
            break;
        case view::RangeCheck::MinimumAboveMaximum:
            message = QStringLiteral("Minimum Value must not be higher than Maximum Value");
            break;
    }
    platform::MessageDlg(message, platform::MsgKind::Warning, platform::MsgButtons::Ok);
}

void TGraphOptForm::CancelButtonClick() {
    reject();
}

void TGraphOptForm::BitBtn1Click() {
    // Changes the two texts and nothing else: the caller's range follows only if OK is pressed
    // afterwards.
    ShowRange(originalMin_, originalMax_);
}

void TGraphOptForm::EditKeyPress(QChar& key) {
    // Compares character codes, so an accented small letter stays as typed.
    if (key >= QLatin1Char('a') && key <= QLatin1Char('z')) key = key.toUpper();
}

bool TGraphOptForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys without exactly one character of text, such as the arrows, go on to the edit untouched.
    if (key->text().size() != 1) return false;
    QChar c = key->text().front();
    EditKeyPress(c);
    // Digits and capitals pass here. So does the replacement event sent below, which comes back
    // through this filter with its capital; this test is what ends the recursion.
    if (c == key->text().front()) return false;
    // A typed k goes out again as K with the same key code and modifiers. sendEvent delivers
    // before it returns, so an event on the stack is enough, and the true below swallows the
    // original, or the field would get both letters.
    QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), QString(c), key->isAutoRepeat(),
                    key->count());
    QCoreApplication::sendEvent(watched, &typed);
    return true;
}
