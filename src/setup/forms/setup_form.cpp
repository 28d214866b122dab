/*
 * Runs a modal dialog of three buttons placed by fixed coordinates, each connected to its own
 * click method. The constructor builds everything; ShowSetup must follow to set the first button's
 * state and run the event loop, and it returns the dialog code of exec(). Creating the icon needs
 * a Yes to a confirmation first, and the conversation given to the constructor is what carries the
 * commands.
 */
#include "setup/forms/setup_form.h"

#include <QPushButton>

#include "platform/message_box.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/system_font.h"
#include "platform/widgets/window_place.h"
#include "setup/auto_link.h"
#include "setup/progman_icon.h"

namespace {

constexpr int kMargin = 16;
constexpr int kGap = 8;
constexpr int kWideButton = 245;
constexpr int kButtonHeight = 33;

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& hint, int width,
                        int left, int top) {
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    // Keeps Enter from pressing a button the user has not chosen, as QDialog would otherwise treat
    // them as auto default.
    button->setAutoDefault(false);
    button->setGeometry(left, top, width, kButtonHeight);
    return button;
}

}  // namespace

TSetupForm::TSetupForm(QWidget* owner, bool& iconCreated, setup::DdeClientConv& conversation)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      iconCreated_(iconCreated),
      conversation_(conversation) {
    setWindowTitle(QStringLiteral("Setup Options"));
    setFont(platform::SystemFont(QStringLiteral("System"), 13));
    platform::SetHelpContext(this, 10023);
    platform::InstallHelpKey(this);

    // Tops are worked out one from the other: 16, then 16 + 33 + 8 = 57, then 57 + 33 + 16 = 106.
    int top = kMargin;
    IconsButton =
        MakeButton(this, QStringLiteral("&Create Program Manager Icon"),
                   QStringLiteral("Creates an Icon for this program"), kWideButton, kMargin, top);
    top += kButtonHeight + kGap;
    AutoLinkButton = MakeButton(
        this, QStringLiteral("&Create Automatic Link to Explorer"),
        QStringLiteral("Enables right-clicking drives/directories in Explorer to run this program"),
        kWideButton, kMargin, top);
    top += kButtonHeight + 2 * kGap;
    const int closeWidth = 89;
    CloseButton =
        MakeButton(this, QStringLiteral("&Close"), QStringLiteral("Returns to Previous Screen"),
                   closeWidth, kMargin + (kWideButton - closeWidth) / 2, top);
    // Width is 245 + 32 = 277 and height 106 + 33 + 16 = 155; no layout moves the buttons, so the
    // size is fixed too.
    setFixedSize(kWideButton + 2 * kMargin, top + kButtonHeight + kMargin);

    connect(IconsButton, &QPushButton::clicked, this, [this] { IconsButtonClick(); });
    connect(AutoLinkButton, &QPushButton::clicked, this, [this] { AutoLinkButtonClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
}

int TSetupForm::ShowSetup() {
    // Done at showing, not at a click, to cover an icon that already exists when the dialog opens.
    if (iconCreated_) IconsButton->setEnabled(false);
    platform::CentreOnScreen(this);
    return exec();
}

void TSetupForm::IconsButtonClick() {
    const auto answer =
        platform::MessageDlg(QStringLiteral("If you have previously created or amended the "
                                            "Quillmere icon setup, this may overwrite any "
                                            "options set. Do you want to continue?"),
                             platform::MsgKind::Confirmation, platform::MsgButtons::YesNo);
    if (answer != platform::MsgAnswer::Yes) return;
    setup::CreateProgmanIcon(conversation_, iconCreated_);
    IconsButton->setEnabled(false);
}

void TSetupForm::AutoLinkButtonClick() {
    setup::ShowAutoLinkMessage(setup::kWindowsMinorVersion);
}

void TSetupForm::CloseButtonClick() {
    // Ends exec() with QDialog::Rejected, which ShowSetup then returns.
    reject();
}
