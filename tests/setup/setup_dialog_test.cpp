/*
 * Drives the setup dialog as a user would, by clicking its buttons while it is shown modally, with
 * scripted answers in place of message boxes. Tests that create the menu entry use a temporary
 * menu home, so the files written can be read back or their absence checked. The outcome of one
 * showing is passed to the constructor of the next, which is how a created entry keeps its button
 * disabled in later dialogs. The conversation object lives outside the form, so its state can be
 * checked after a request has succeeded or failed.
 */
#include "setup/forms/setup_dialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include "../testing/find_child.h"
#include "../testing/mnemonics.h"
#include "../testing/recording_desktop.h"
#include "../testing/scripted_messages.h"
#include "platform/widgets/help_context.h"
#include "setup/auto_link.h"
#include "setup/dde_client_conv.h"
#include "setup/desktop_entry.h"
#include "temporary_menu_home.h"

namespace {

// Finds a button by its object name, so renaming one in the form breaks these tests even if the
// captions stay the same.
QPushButton* Button(const QWidget& dialog, const char* name) {
    return testing_support::Child<QPushButton>(dialog, name);
}

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgKind;
using setup_testing::TemporaryMenuHome;

const QString kConfirm =
    "If you have previously created or amended the Quillmere menu entry, this may overwrite any "
    "options set. Do you "
    "want to continue?";
// Relative to the temporary home, which has separate data and config folders.
const QString kLauncher = "data/applications/progman-Quillmere-Quillmere.desktop";

// What the form works with besides the messages. It is declared before the form in each test and
// so outlives it, which lets the conversation be examined afterwards.
struct Dialog {
    setup::DdeClientConv conv{"PROGMAN", "PROGMAN", "PROGMAN.EXE"};
    testing_support::RecordingDesktop desktop;
};

// Opens the form modally, runs check while it is shown, then closes it with Close.
setup::SetupOutcome ShowAndClose(setup::SetupDialog& form, const std::function<void()>& check) {
    // ShowSetup does not return until the dialog closes, so the check must be queued beforehand;
    // the timer fires once the dialog's event loop runs. Capturing by reference is sound because
    // this function is still waiting in ShowSetup at that time. Without the click on Close at the
    // end the test would hang.
    QTimer::singleShot(0, &form, [&] {
        EXPECT_TRUE(form.isVisible());
        check();
        Button(form, "closeButton")->click();
    });
    return form.ShowSetup();
}

TEST(SetupDialog, CaptionButtonsAndHelp) {
    Dialog d;
    testing_support::ScriptedMessages messages;
    // The second argument says whether the menu entry has already been created; false leaves the
    // button for it enabled.
    setup::SetupDialog form(nullptr, false, d.conv, d.desktop, messages);
    EXPECT_EQ(form.windowTitle(), "Setup Options");
    EXPECT_EQ(platform::HelpContextOf(&form), 10023);
    EXPECT_EQ(form.font().pixelSize(), 13);
    struct Expected {
        QPushButton* button;
        QString caption, hint;
        int width;
    };
    // The form is not shown in this test, so captions, hints and sizes must be in place once it is
    // constructed.
    const std::vector<Expected> buttons = {
        {Button(form, "iconsButton"), "Create &Menu Entry", "Creates a menu entry for this program",
         245},
        {Button(form, "autoLinkButton"), "Create &Link to File Manager",
         "Explains how to open directories in this program from the file manager", 245},
        {Button(form, "closeButton"), "&Close", "Returns to Previous Screen", 89},
    };
    int previousBottom = 0;
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.caption.toStdString());
        EXPECT_EQ(b.button->text(), b.caption);
        EXPECT_EQ(b.button->toolTip(), b.hint);
        EXPECT_EQ(b.button->size(), QSize(b.width, 33));
        EXPECT_GE(b.button->y(), previousBottom);  // top to bottom in this order
        // A button's geometry is in its parent's coordinates, so this comparison relies on the
        // buttons sitting directly in the form.
        EXPECT_TRUE(form.rect().contains(b.button->geometry()));
        previousBottom = b.button->geometry().bottom();
    }
}

TEST(SetupDialog, YesCreatesTheLauncherOfThisProgram) {
    TemporaryMenuHome home;
    testing_support::ScriptedMessages messages;
    // The one answer is for the confirmation. The message that follows has just an Ok button.
    messages.Script({MsgAnswer::Yes});
    Dialog d;
    setup::SetupDialog form(nullptr, false, d.conv, d.desktop, messages);
    const setup::SetupOutcome outcome =
        ShowAndClose(form, [&] { Button(form, "iconsButton")->click(); });

    // An assertion rather than an expectation, as the lines below index both calls.
    ASSERT_EQ(messages.Calls.size(), 2u);
    EXPECT_EQ(messages.Calls[0].Text, kConfirm);
    EXPECT_EQ(messages.Calls[0].Kind, MsgKind::Confirmation);
    EXPECT_EQ(messages.Calls[0].Buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages.Calls[0].HelpContext, 0);
    EXPECT_EQ(messages.Calls[1].Text, "Menu entry has been created successfully.");
    EXPECT_EQ(messages.Calls[1].Kind, MsgKind::Information);
    EXPECT_EQ(messages.Calls[1].Buttons, MsgButtons::Ok);

    // In the test this is the path of the test executable itself, as the launcher is made for
    // whichever program is running.
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList lines = QString::fromUtf8(home.Read(kLauncher)).split('\n');
    EXPECT_TRUE(lines.contains("Exec=" + setup::DesktopExecArgument(program)));
    // The check above uses the same function that prepares the argument and would not notice a
    // fault in it. A path without spaces is therefore also compared as it stands; one with a space
    // would need quoting.
    if (!program.contains(' ')) {
        EXPECT_TRUE(lines.contains("Exec=" + program));
    }
    EXPECT_TRUE(lines.contains("Name=Quillmere"));
    // Besides the launcher, the menu entry needs a directory file, which describes the submenu,
    // and a merged menu file, which places the launcher in it.
    EXPECT_FALSE(home.Read("data/desktop-directories/progman-Quillmere.directory").isEmpty());
    EXPECT_FALSE(
        home.Read("config/menus/applications-merged/progman-Quillmere-Quillmere.menu").isEmpty());

    EXPECT_TRUE(outcome.IconCreated);
    EXPECT_FALSE(Button(form, "iconsButton")->isEnabled());
    // The link is closed again after the work, and the conversation still has the service, topic
    // and application it was constructed with.
    EXPECT_FALSE(d.conv.Linked());
    EXPECT_EQ(d.conv.DdeService(), "PROGMAN");
    EXPECT_EQ(d.conv.DdeTopic(), "PROGMAN");
    EXPECT_EQ(d.conv.ServiceApplication, "PROGMAN.EXE");

    // Every later opening of the dialog in this run shows the button disabled.
    setup::SetupDialog again(nullptr, outcome.IconCreated, d.conv, d.desktop, messages);
    EXPECT_TRUE(ShowAndClose(again, [&] {
                    EXPECT_FALSE(Button(again, "iconsButton")->isEnabled());
                }).IconCreated);
}

TEST(SetupDialog, NoSendsNothing) {
    TemporaryMenuHome home;
    testing_support::ScriptedMessages messages;
    messages.Script({MsgAnswer::No});
    Dialog d;
    setup::SetupDialog form(nullptr, false, d.conv, d.desktop, messages);
    EXPECT_FALSE(ShowAndClose(form, [&] { Button(form, "iconsButton")->click(); }).IconCreated);
    // The question is the only message: after No there is neither a success nor an error report.
    // The button stays enabled, so the user can still change their mind.
    EXPECT_EQ(messages.Texts(), std::vector<QString>{kConfirm});
    EXPECT_TRUE(Button(form, "iconsButton")->isEnabled());
    // Not even the folders may be created before the user agrees.
    EXPECT_FALSE(QDir(home.Data()).exists());
    EXPECT_FALSE(QDir(home.Config()).exists());
}

TEST(SetupDialog, UnwritableMenuFoldersGiveTheErrorAndAnotherChanceNextTime) {
    TemporaryMenuHome home;
    // Blocks the data folder as a whole, so the attempt fails although the user said Yes.
    home.BlockData();
    testing_support::ScriptedMessages messages;
    messages.Script({MsgAnswer::Yes});
    Dialog d;
    // Kept outside the inner block, so that the first form is gone before its outcome is handed to
    // a second one.
    setup::SetupOutcome outcome;
    {
        setup::SetupDialog form(nullptr, false, d.conv, d.desktop, messages);
        outcome = ShowAndClose(form, [&] { Button(form, "iconsButton")->click(); });
        ASSERT_EQ(messages.Calls.size(), 2u);
        EXPECT_EQ(messages.Calls[1].Text, "An error occurred attempting to create a menu entry.");
        EXPECT_EQ(messages.Calls[1].Kind, MsgKind::Error);
        EXPECT_EQ(messages.Calls[1].Buttons, MsgButtons::Ok);
        EXPECT_FALSE(outcome.IconCreated);
        EXPECT_FALSE(
            Button(form, "iconsButton")->isEnabled());  // for as long as this dialog is open
        EXPECT_FALSE(d.conv.Linked());
    }
    // The failed attempt left IconCreated false, so a new dialog offers the button again. The
    // disabled state belonged to the old form and is not carried over.
    setup::SetupDialog again(nullptr, outcome.IconCreated, d.conv, d.desktop, messages);
    ShowAndClose(again, [&] { EXPECT_TRUE(Button(again, "iconsButton")->isEnabled()); });
}

TEST(SetupDialog, RejectedTransactionGivesTheErrorAndClosesTheLink) {
    TemporaryMenuHome home;
    // A directory now stands where the launcher file should go, so writing that file fails while
    // the folders around it remain writable. This is a later failure than a blocked data folder,
    // and the link must still be closed after it.
    ASSERT_TRUE(QDir().mkpath(home.Path(kLauncher)));  // the launcher cannot be written
    testing_support::ScriptedMessages messages;
    messages.Script({MsgAnswer::Yes});
    Dialog d;
    setup::SetupDialog form(nullptr, false, d.conv, d.desktop, messages);
    EXPECT_FALSE(ShowAndClose(form, [&] { Button(form, "iconsButton")->click(); }).IconCreated);
    EXPECT_EQ(
        messages.Texts(),
        (std::vector<QString>{kConfirm, "An error occurred attempting to create a menu entry."}));
    EXPECT_FALSE(d.conv.Linked());
}

TEST(SetupDialog, ExplorerLinkOnlyExplains) {
    testing_support::ScriptedMessages messages;
    Dialog d;
    setup::SetupDialog form(nullptr, false, d.conv, d.desktop, messages);
    EXPECT_FALSE(ShowAndClose(form, [&] { Button(form, "autoLinkButton")->click(); }).IconCreated);
    // Called directly with another value to get the second wording, which the button does not give
    // here. Calls[0] is thus from the button and Calls[1] from this line.
    setup::ShowAutoLinkMessage(messages, 10);
    ASSERT_EQ(messages.Calls.size(), 2u);
    EXPECT_EQ(messages.Calls[0].Text,
              "Quillmere cannot link itself to the file manager automatically. You can set this "
              "up by hand (click on Help for details).");
    EXPECT_EQ(messages.Calls[0].Kind, MsgKind::Information);
    EXPECT_EQ(messages.Calls[0].Buttons, MsgButtons::OkHelp);
    // The message has a Help button, so it needs a help context of its own, different from the
    // form's 10023.
    EXPECT_EQ(messages.Calls[0].HelpContext, 10020);
    EXPECT_EQ(messages.Calls[1].Text, "A desktop file manager is required for this link.");
    EXPECT_EQ(messages.Calls[1].Kind, MsgKind::Information);
    EXPECT_EQ(messages.Calls[1].Buttons, MsgButtons::Ok);
}

TEST(SetupDialog, CloseEndsWithCancel) {
    Dialog d;
    testing_support::ScriptedMessages messages;
    setup::SetupDialog form(nullptr, false, d.conv, d.desktop, messages);
    ShowAndClose(form, [&] { EXPECT_TRUE(Button(form, "iconsButton")->isEnabled()); });
    // Close ends the dialog as a cancel would, so callers must take what happened from the outcome
    // and not from the dialog's result.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}

TEST(SetupDialog, NoAcceleratorIsUsedTwiceAndEveryFieldIsNamed) {
    Dialog d;
    testing_support::ScriptedMessages messages;
    setup::SetupDialog form(nullptr, false, d.conv, d.desktop, messages);
    // Both helpers return a description of what they found. Comparing it with an empty string
    // makes a failure print the clashing or unnamed controls.
    EXPECT_EQ(testing_support::MnemonicClashes(form).join(" | ").toStdString(), "");
    EXPECT_EQ(testing_support::UnnamedFields(form).toStdString(), "");
}

}  // namespace
