/*
 * Lays out three fixed buttons and runs them as a modal dialog. The constructor builds and
 * connects the buttons; ShowSetup then settles the state of the first one, centres the window and
 * blocks until it closes. A confirmed click on the first button hands iconCreated_ to
 * CreateProgmanIcon by reference, and ShowSetup returns that flag as the outcome. Questions and
 * messages go through boxes_ and the program manager link through conversation_, both owned
 * outside the dialog.
 */
#include "setup/forms/setup_dialog.h"

#include <QPushButton>

#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/system_font.h"
#include "platform/widgets/window_place.h"
#include "setup/auto_link.h"
#include "setup/progman_icon.h"

namespace setup {

namespace {

constexpr int kMargin = 16;
constexpr int kGap = 8;
constexpr int kWideButton = 245;
constexpr int kButtonHeight = 33;

// The button becomes a child of parent, which deletes it, so the raw pointers kept by the dialog
// need no cleanup. The object name lets the button be found with findChild.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint, int width, int left, int top) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    // Buttons in a QDialog are auto default otherwise, and Enter could then press one of them.
    button->setAutoDefault(false);
    button->setGeometry(left, top, width, kButtonHeight);
    return button;
}

}  // namespace

SetupDialog::SetupDialog(QWidget* owner, bool iconCreated, DdeClientConv& conversation,
                         platform::Desktop& desktop, platform::MessageResponder& boxes)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      iconCreated_(iconCreated),
      conversation_(conversation),
      boxes_(boxes) {
    setWindowTitle(QStringLiteral("Setup Options"));
    setFont(platform::SystemFont(QStringLiteral("System"), 13));
    platform::SetHelpContext(this, platform::help::kSetup);
    platform::InstallHelpKey(this, desktop, boxes_);

    // top runs down the column and gives button tops of 16, 57 and 106; the gap before Close is
    // doubled.
    int top = kMargin;
    iconsButton_ = MakeButton(this, "iconsButton", QStringLiteral("Create &Menu Entry"),
                              QStringLiteral("Creates a menu entry for this program"), kWideButton,
                              kMargin, top);
    top += kButtonHeight + kGap;
    autoLinkButton_ = MakeButton(
        this, "autoLinkButton", QStringLiteral("Create &Link to File Manager"),
        QStringLiteral("Explains how to open directories in this program from the file manager"),
        kWideButton, kMargin, top);
    top += kButtonHeight + 2 * kGap;
    // Narrower than the others, so Close is centred under them: 16 + (245 - 89) / 2 puts its left
    // edge at 94.
    const int closeWidth = 89;
    closeButton_ = MakeButton(this, "closeButton", QStringLiteral("&Close"),
                              QStringLiteral("Returns to Previous Screen"), closeWidth,
                              kMargin + (kWideButton - closeWidth) / 2, top);
    setFixedSize(kWideButton + 2 * kMargin, top + kButtonHeight + kMargin);

    connect(iconsButton_, &QPushButton::clicked, this, [this] { IconsButtonClick(); });
    connect(autoLinkButton_, &QPushButton::clicked, this, [this] { AutoLinkButtonClick(); });
    connect(closeButton_, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
}

SetupOutcome SetupDialog::ShowSetup() {
    if (iconCreated_) iconsButton_->setEnabled(false);
    platform::CentreOnScreen(this);
    exec();
    // The result of exec() is dropped: however the dialog closes, the outcome is the flag.
    return {iconCreated_};
}

void SetupDialog::IconsButtonClick() {
    const auto answer =
        platform::MessageDlg(boxes_,
                             QStringLiteral("If you have previously created or amended the "
                                            "Quillmere menu entry, this may overwrite any "
                                            "options set. Do you want to continue?"),
                             platform::MsgKind::Confirmation, platform::MsgButtons::YesNo);
    // Leaves the button enabled, so the user can choose it again.
    if (answer != platform::MsgAnswer::Yes) return;
    CreateProgmanIcon(boxes_, conversation_, iconCreated_);
    iconsButton_->setEnabled(false);
}

void SetupDialog::AutoLinkButtonClick() {
    ShowAutoLinkMessage(boxes_, kWindowsMinorVersion);
}

void SetupDialog::CloseButtonClick() {
    reject();
}

}  // namespace setup
