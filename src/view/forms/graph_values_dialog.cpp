/*
 * Runs a modal dialog in which a value range is edited as two texts, and hands back the accepted
 * pair or nothing. ExecuteRange fills the edits and waits; OK lets CheckRange read both texts into
 * enteredMin_ and enteredMax_ and closes the dialog when they pass. Those two members therefore
 * count only after an accepted run. The revert button rewrites the texts from the range given at
 * construction and leaves the dialog open. An event filter on both edits turns typed a to z into
 * capitals.
 */
#include "view/forms/graph_values_dialog.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/system_font.h"
#include "platform/widgets/window_place.h"
#include "view/range_value.h"

namespace {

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
    // The label stops 4 pixels short of the edit column: 128 - 16 - 4 gives a width of 108.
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

namespace view {

// CustomizeWindowHint drops the default title bar set, so the window gets just the title, system
// menu and close button listed here. The controls are children of the dialog, and Qt deletes them
// with it.
GraphValuesDialog::GraphValuesDialog(QWidget* owner, const platform::Services& services,
                                     tally::SizeValue originalMin, tally::SizeValue originalMax)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      services_(services),
      originalMin_(originalMin),
      originalMax_(originalMax) {
    setWindowTitle(QStringLiteral("Graph Values"));
    setFont(platform::SystemFont(QStringLiteral("System"), 13));
    setFixedSize(kClientWidth, kClientHeight);
    platform::SetHelpContext(this, platform::help::kGraphValues);
    platform::InstallHelpKey(this, services_.Desktop, services_.Messages);

    titleLabel_ = new QLabel(QStringLiteral("Graph Values"), this);
    titleLabel_->setFont(platform::SystemFont(QStringLiteral("Arial"), 19, true));
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setGeometry(0, 8, kClientWidth, 28);
    minimumLabel_ = MakeLabel(this, QStringLiteral("Minimum Value"), 48);
    minimumEdit_ = MakeEdit(this, 48);
    minimumLabel_->setBuddy(minimumEdit_);
    maximumLabel_ = MakeLabel(this, QStringLiteral("Maximum Value"), 82);
    maximumEdit_ = MakeEdit(this, 82);
    maximumLabel_->setBuddy(maximumEdit_);
    const int revertWidth = 145;
    revertButton_ = MakeButton(this, QStringLiteral("&Revert to Original"),
                               QStringLiteral("Reverts to the original graph values used"),
                               (kClientWidth - revertWidth) / 2, 118, revertWidth);
    // Centres the two buttons and their 16 pixel gap: (241 - 178 - 16) / 2 is 23 in whole pixels,
    // which puts Cancel at 23 + 89 + 16 = 128, in line with the edits.
    const int pairLeft = (kClientWidth - 2 * kButtonWidth - 16) / 2;
    okButton_ = MakeButton(this, QStringLiteral("OK"), QStringLiteral("Use the details entered"),
                           pairLeft, 156, kButtonWidth);
    cancelButton_ =
        MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("Return without changing"),
                   pairLeft + kButtonWidth + 16, 156, kButtonWidth);
    // Enter pressed in an edit then acts as OK.
    okButton_->setDefault(true);
    // Has to follow the creation of the controls: the member pointers have no value before that.
    NameControls();

    for (QLineEdit* edit : {minimumEdit_, maximumEdit_}) edit->installEventFilter(this);
    connect(revertButton_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(okButton_, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
}

// Object names for finding the controls (tests, accessibility): each member's name.
void GraphValuesDialog::NameControls() {
    const std::pair<QObject*, const char*> names[] = {
        {titleLabel_, "titleLabel"},   {minimumLabel_, "minimumLabel"},
        {minimumEdit_, "minimumEdit"}, {maximumLabel_, "maximumLabel"},
        {maximumEdit_, "maximumEdit"}, {revertButton_, "revertButton"},
        {okButton_, "okButton"},       {cancelButton_, "cancelButton"},
    };
    for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));
}

std::optional<GraphRange> GraphValuesDialog::ExecuteRange(tally::SizeValue min,
                                                          tally::SizeValue max) {
    ShowRange(min, max);
    platform::CentreOnScreen(this);
    // exec() blocks until the dialog closes. Cancel, Escape and the close button end it as
    // rejected, and the caller then gets no range.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return GraphRange{enteredMin_, enteredMax_};
}

void GraphValuesDialog::ShowRange(tally::SizeValue min, tally::SizeValue max) {
    minimumEdit_->setText(FormatRangeValue(min, services_.Regional));
    maximumEdit_->setText(FormatRangeValue(max, services_.Regional));
}

void GraphValuesDialog::OKButtonClick() {
    QString message;
    // A refused entry leaves the dialog open with the texts as typed, so the user can correct
    // them. The cases other than Accepted set a message and fall out to the box below.
    switch (CheckRange(minimumEdit_->text(), maximumEdit_->text(), services_.Regional, enteredMin_,
                       enteredMax_)) {
        case RangeCheck::Accepted:
            accept();
            return;
        case RangeCheck::InvalidMinimum:
            message = QStringLiteral("Invalid Minimum Value entered");
            break;
        case RangeCheck::InvalidMaximum:
            message = QStringLiteral("Invalid Maximum Value entered");
            break;
        case RangeCheck::MinimumAboveMaximum:
            message = QStringLiteral("Minimum Value must not be higher than Maximum Value");
            break;
    }
    platform::MessageDlg(services_.Messages, message, platform::MsgKind::Warning,
                         platform::MsgButtons::Ok);
}

void GraphValuesDialog::CancelButtonClick() {
    reject();
}

void GraphValuesDialog::BitBtn1Click() {
    // Changes the texts alone; the original range still has to pass OK like a typed one.
    ShowRange(originalMin_, originalMax_);
}

void GraphValuesDialog::EditKeyPress(QChar& key) {
    if (key >= QLatin1Char('a') && key <= QLatin1Char('z')) key = key.toUpper();
}

bool GraphValuesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Arrows, function keys and the like carry no text and go to the edit untouched.
    if (key->text().size() != 1) return false;
    QChar c = key->text().front();
    EditKeyPress(c);
    // Nothing to change, so the edit handles the event itself. This also ends the recursion: the
    // capital sent below comes through this filter again and leaves here.
    if (c == key->text().front()) return false;
    // A key event's text is replaced by sending a new event. Typing "k" sends "K" with the same
    // key code, modifiers and repeat data, and returning true then swallows the "k", which would
    // otherwise be entered as well.
    QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), QString(c), key->isAutoRepeat(),
                    key->count());
    QCoreApplication::sendEvent(watched, &typed);
    return true;
}

}  // namespace view
