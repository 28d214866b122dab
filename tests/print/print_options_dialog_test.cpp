// The Printer Options dialog offscreen: presets, the checks of Print, the orientation kept
// or restored, the font and colour choices, and the page edits' key filter.
#include "print/forms/print_options_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include "../testing/mnemonics.h"
#include "../testing/scripted_dialogs.h"
#include "../testing/scripted_messages.h"
#include "../testing/tab_cycle.h"
#include "../testing/test_services.h"
#include "platform/help_contexts.h"
#include "platform/widgets/color_dialog.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/radio_group.h"
#include "print/page_range.h"
#include "print_options_controls.h"
#include "recording_printer.h"

namespace {

// Runs the dialog modally against scripted services and a recording printer. A test sets printer,
// settings, directoryFont and resultPath first, then builds the form with Host and Services and
// hands its clicks to Run; the outcome is left in chosen, while settings keeps the values the
// dialog was opened with.
class PrintOptionsDialogTest : public ::testing::Test {
protected:
    PrintOptionsDialogTest() {
        // The colour dialog of a colour field confirms dark green.
        for (int i = 0; i < 2; ++i) dialogs.Color.Confirm(QColor(Qt::darkGreen));
        // The print font and the directory font differ in family, so that fontLabel tells which of
        // the two the dialog shows.
        settings.Font = QFont(QStringLiteral("Liberation Serif"));
        settings.Font.setPixelSize(20);
        directoryFont.setPixelSize(11);
    }
    testing_support::ScriptedDialogs dialogs;
    // Declared before messages, which refers into it: members are initialised in the order of
    // their declaration.
    testing_support::TestServices services;
    testing_support::ScriptedMessages& messages = services.Messages;
    platform::Services Services() { return services.Get(dialogs); }

    print::PrintOptionsHost Host(platform::Printer& p) { return {directoryFont, resultPath, p}; }

    // Shows the dialog with settings and runs actions on it while it is up; actions must
    // end it. True when it returned settings (into chosen).
    bool Run(print::PrintOptionsDialog& form, const std::function<void()>& actions) {
        // Queued before the modal call below, since that call does not return until the dialog
        // ends; the timer fires once the dialog's own event loop runs. The references captured
        // stay valid because Run is still on the stack then.
        QTimer::singleShot(0, &form, [&] {
            actions();
            if (form.isVisible()) form.reject();  // a failed expectation must not hang the test
        });
        chosen = form.ShowPrintOptions(settings);
        return chosen.has_value();
    }

    print_testing::RecordingPrinter printer;
    print::PrintSettings settings;  // as the main window keeps them
    std::optional<print::PrintSettings> chosen;
    QFont directoryFont{QStringLiteral("Liberation Sans")};
    std::string resultPath = "/home/me/";
};

TEST_F(PrintOptionsDialogTest, PresetsFromTheResultThePrinterAndThePreviousChoice) {
    printer.Orient = QPageLayout::Landscape;
    settings.Pages = {2, 3};
    settings.Colors.Dir = Qt::red;
    print::PrintOptionsDialog form(nullptr, Host(printer), Services());
    const print_testing::PrintOptionsControls controls(form);
    Run(form, [&] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Printer Options"));
        const QPoint centre = form.screen()->availableGeometry().center();
        EXPECT_LE((form.frameGeometry().center() - centre).manhattanLength(), 10);
        EXPECT_EQ(controls.titleEdit->text(), QStringLiteral("Quillmere - /home/me"));
        EXPECT_FALSE(controls.titleEdit->isReadOnly());
        // Item 1 is Landscape, taken from the printer and not from settings, whose orientation the
        // test leaves alone.
        EXPECT_EQ(controls.orientationGroup->ItemIndex(), 1);
        EXPECT_EQ(controls.pageRangeGroup->ItemIndex(), 1);
        EXPECT_TRUE(controls.pageStartEdit->isEnabled());
        EXPECT_EQ(controls.pageStartEdit->text(), QStringLiteral("2"));
        EXPECT_EQ(controls.pageEndEdit->text(), QStringLiteral("3"));
        EXPECT_EQ(controls.dirColorEdit->Color(), QColor(Qt::red));
        EXPECT_EQ(controls.subDirColorEdit->Color(), QColor(Qt::yellow));
        // settings.Font is Liberation Serif, but FontOwn is not set, so the directory font is
        // shown.
        EXPECT_EQ(controls.fontLabel->font().family(), QStringLiteral("Liberation Sans"));
        controls.cancelButton->click();
    });

    // A confirmed range that ends at 32767 comes back as "All"; a print font of its own
    // is shown instead of the directory font.
    settings.Pages = {5, print::kAllPages};
    settings.FontOwn = true;
    resultPath = "/";
    print::PrintOptionsDialog again(nullptr, Host(printer), Services());
    const print_testing::PrintOptionsControls againControls(again);
    Run(again, [&] {
        EXPECT_EQ(againControls.titleEdit->text(), QStringLiteral("Quillmere - /"));
        EXPECT_EQ(againControls.pageRangeGroup->ItemIndex(), 0);
        EXPECT_FALSE(againControls.pageStartEdit->isEnabled());
        EXPECT_FALSE(againControls.pageEndEdit->isEnabled());
        EXPECT_EQ(againControls.fontLabel->font().family(), QStringLiteral("Liberation Serif"));
        againControls.cancelButton->click();
    });
    EXPECT_FALSE(chosen);
}

TEST_F(PrintOptionsDialogTest, PrintChecksTheRangeAndStaysOpenAfterAMessage) {
    struct Case {
        QString Start, End;
        QString Message;  // empty: the dialog closes with Print
    };
    // With 40000 to 40001 both ends are too large and only the start is reported, as one click
    // gives one message. The long row of nines does not fit a signed 64-bit number and must still
    // count as too large, not as an invalid number. 3 to 2 is the reversed order; 0 to 0 is
    // accepted by the dialog, and 32767, the greatest short, is the highest end allowed.
    const Case cases[] = {
        {"", "3", "Please enter start and end ranges."},
        {"2", "", "Please enter start and end ranges."},
        {"x", "3", "Please enter a valid Page Start number."},
        {"2", "3y", "Please enter a valid Page End number."},
        {"40000", "40001", "Please enter a Page Start number no greater than 32767."},
        {"1", "99999999999999999999", "Please enter a Page End number no greater than 32767."},
        {"3", "2", "End Page Number must not be before Start Page Number"},
        {"0", "0", ""},
        {"2", "32767", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.Start + " to " + c.End).toStdString());
        // The recorder belongs to the fixture and gathers calls over all the cases, so it is
        // emptied for each one to be counted alone.
        messages.Calls.clear();
        print::PrintOptionsDialog form(nullptr, Host(printer), Services());
        const print_testing::PrintOptionsControls controls(form);
        bool stayedOpen = false;
        const bool printed = Run(form, [&] {
            controls.titleEdit->setText(QStringLiteral("My report"));
            controls.pageRangeGroup->Button(1)->click();
            // setText goes past the key filter of the page edits, which is how letters such as x
            // and 3y get in; typing them would do nothing.
            controls.pageStartEdit->setText(c.Start);
            controls.pageEndEdit->setText(c.End);
            controls.printButton->click();
            // Read inside the actions: Run rejects a dialog that is still up as soon as they
            // return, so afterwards it would be hidden in either case.
            stayedOpen = form.isVisible();
        });
        if (c.Message.isEmpty()) {
            ASSERT_TRUE(printed);
            EXPECT_TRUE(messages.Calls.empty());
            EXPECT_EQ(chosen->Title, QStringLiteral("My report"));
            // The accepted rows stay within a short, so toShort gives the number itself; it would
            // give 0 for a text it cannot convert.
            EXPECT_EQ(chosen->Pages.PageStart, c.Start.toShort());
            EXPECT_EQ(chosen->Pages.PageEnd, c.End.toShort());
        } else {
            EXPECT_FALSE(printed);
            EXPECT_TRUE(stayedOpen);
            ASSERT_EQ(messages.Calls.size(), 1u);
            EXPECT_EQ(messages.Calls[0].Text, c.Message);
            EXPECT_EQ(messages.Calls[0].Kind, platform::MsgKind::Warning);
            EXPECT_EQ(messages.Calls[0].Buttons, platform::MsgButtons::Ok);
            EXPECT_FALSE(chosen) << "a cancelled dialog returns nothing";
        }
    }
}

TEST_F(PrintOptionsDialogTest, AllPrintsEverythingWithTheChosenOrientationAndColours) {
    settings.Pages = {2, 3};
    print::PrintOptionsDialog form(nullptr, Host(printer), Services());
    const print_testing::PrintOptionsControls controls(form);
    const bool printed = Run(form, [&] {
        // Overrides the range 2 to 3 the dialog opened with; the result must be 1 to kAllPages,
        // with nothing left of the old numbers.
        controls.pageRangeGroup->Button(0)->click();
        EXPECT_FALSE(controls.pageStartEdit->isEnabled());
        controls.orientationGroup->Button(1)->click();
        // Emits the field's signal directly in place of a mouse double click; the scripted colour
        // dialog answers it with dark green.
        emit controls.subDirColorEdit->DoubleClicked();
        controls.printButton->click();
    });
    ASSERT_TRUE(printed);
    EXPECT_EQ(chosen->Pages.PageStart, 1);
    EXPECT_EQ(chosen->Pages.PageEnd, print::kAllPages);
    EXPECT_EQ(printer.Orient, QPageLayout::Landscape);
    EXPECT_EQ(chosen->Orientation, QPageLayout::Landscape);
    EXPECT_EQ(chosen->Colors.Dir, QColor(Qt::cyan));
    EXPECT_EQ(chosen->Colors.SubDir, QColor(Qt::darkGreen));
    // The field's colour dialog is the main window's: at the field's colour, with its Help.
    const auto& shown = dialogs.Color.Answered;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Color, settings.Colors.SubDir);
    EXPECT_TRUE(shown[0].ShowHelpButton);
    EXPECT_EQ(shown[0].HelpContext, platform::help::kColorDialog);
}

TEST_F(PrintOptionsDialogTest, CancelPutsBackTheOrientationUnlessTheSetupChangedIt) {
    printer.Orient = QPageLayout::Portrait;
    {
        print::PrintOptionsDialog form(nullptr, Host(printer), Services());
        const print_testing::PrintOptionsControls controls(form);
        EXPECT_FALSE(Run(form, [&] {
            controls.orientationGroup->Button(1)->click();
            controls.setupButton->click();  // applies Landscape; the set-up dialog is cancelled
            EXPECT_EQ(printer.Orient, QPageLayout::Landscape);
            controls.cancelButton->click();
        }));
        // The setup dialog confirmed nothing, so Cancel returns to the Portrait found when the
        // dialog opened, although Landscape had already been applied.
        EXPECT_EQ(printer.Orient, QPageLayout::Portrait);
    }
    platform::QtPrinter qtPrinter(messages);
    qtPrinter.SetOrientation(QPageLayout::Portrait);
    // The confirmed answer changes the printer itself. Traced: Portrait at the start, Landscape
    // from the setup, Portrait clicked in the group, then Cancel. The printer ends at Landscape,
    // so Cancel keeps what the setup chose and drops only the later click.
    dialogs.PrinterSetup.Confirm(QPageLayout::Landscape);
    print::PrintOptionsDialog form(nullptr, Host(qtPrinter), Services());
    const print_testing::PrintOptionsControls controls(form);
    EXPECT_FALSE(Run(form, [&] {
        controls.setupButton->click();
        EXPECT_EQ(controls.orientationGroup->ItemIndex(), 1);
        controls.orientationGroup->Button(0)->click();
        controls.cancelButton->click();
    }));
    EXPECT_EQ(qtPrinter.Orientation(), QPageLayout::Landscape);
    ASSERT_FALSE(dialogs.PrinterSetup.Answered.empty());
    EXPECT_EQ(dialogs.PrinterSetup.Answered.back().HelpContext, 10011);
}

TEST_F(PrintOptionsDialogTest, ChosenPrintFontIsShownAndComesBackWithPrintOnly) {
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setPixelSize(15);
    for (const bool print : {false, true}) {
        SCOPED_TRACE(print ? "Print" : "Cancel");
        // The scripted dialogs live through both rounds, so the font script is set again for each:
        // the first click is cancelled, the second confirms mono.
        dialogs.Font.Reset();
        dialogs.Font.Cancel();
        dialogs.Font.Confirm(mono);
        print::PrintOptionsDialog form(nullptr, Host(printer), Services());
        const print_testing::PrintOptionsControls controls(form);
        Run(form, [&] {
            controls.changeFontButton->click();
            EXPECT_EQ(controls.fontLabel->font().family(), QStringLiteral("Liberation Sans"));
            controls.changeFontButton->click();
            EXPECT_EQ(controls.fontLabel->font().family(), QStringLiteral("Liberation Mono"));
            (print ? controls.printButton : controls.cancelButton)->click();
        });
        // The same font was chosen in both rounds; only Print hands it back.
        ASSERT_EQ(chosen.has_value(), print);
        if (print) {
            EXPECT_TRUE(chosen->FontOwn);
            EXPECT_EQ(chosen->Font.family(), QStringLiteral("Liberation Mono"));
        }
    }
    // The font dialog opened at the print font, with the list fonts' limits.
    ASSERT_FALSE(dialogs.Font.Answered.empty());
    const platform::FontDialog& asked = dialogs.Font.Answered.front();
    // The font dialog starts from settings.Font even while the label shows the directory font,
    // since FontOwn is not set.
    EXPECT_EQ(asked.Font.family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(asked.MinFontSize, 4);
    EXPECT_EQ(asked.MaxFontSize, 30);
}

TEST_F(PrintOptionsDialogTest, PageEditsTakeOnlyDigits) {
    print::PrintOptionsDialog form(nullptr, Host(printer), Services());
    const print_testing::PrintOptionsControls controls(form);
    // The field is off while All is chosen, and a disabled widget gets no key events, so it is
    // enabled by hand. The form need not be shown, because sendEvent delivers straight to the
    // widget.
    controls.pageStartEdit->setEnabled(true);
    auto type = [&](int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(controls.pageStartEdit, &press);
    };
    type(Qt::Key_1, "1");
    type(Qt::Key_A, "a");
    type(Qt::Key_Space, " ");
    type(Qt::Key_Minus, "-");
    // One character outside the basic plane, held by QString as two UTF-16 units; the filter must
    // refuse it although its text is longer than one unit.
    type(Qt::Key_unknown, QStringLiteral("\U0001F600"));
    type(Qt::Key_2, "2");
    EXPECT_EQ(controls.pageStartEdit->text(), QStringLiteral("12"));
    // Backspace and Delete carry control characters as their text, which are no digits, yet the
    // filter must let them through to the editor.
    type(Qt::Key_Backspace, "\b");
    EXPECT_EQ(controls.pageStartEdit->text(), QStringLiteral("1"));
    // Delete removes the character after the cursor, so the cursor has to stand before the 1.
    controls.pageStartEdit->setCursorPosition(0);
    type(Qt::Key_Delete, "\x7f");
    EXPECT_TRUE(controls.pageStartEdit->text().isEmpty());
}

TEST_F(PrintOptionsDialogTest, NoAcceleratorIsUsedTwiceAndEveryFieldIsNamed) {
    print::PrintOptionsDialog form(nullptr, Host(printer), Services());
    EXPECT_EQ(testing_support::MnemonicClashes(form).join(" | ").toStdString(), "");
    EXPECT_EQ(testing_support::UnnamedFields(form).toStdString(), "");
}

// By Tab alone every enabled control is reached in reading order and the cycle comes back
// round, with the page fields when Range is chosen; Space opens a colour field's dialog.
TEST_F(PrintOptionsDialogTest, TabReachesEveryControlAndComesBackRound) {
    print::PrintOptionsDialog form(nullptr, Host(printer), Services());
    const print_testing::PrintOptionsControls controls(form);
    // A radio group is one stop, named by its chosen button: Portrait and All here. The list ends
    // where it starts, so its reverse is also a full round, the one expected when going backwards.
    const std::string all =
        "titleEdit, Portrait, All, dirColorEdit, subDirColorEdit, changeFontButton, "
        "treemapCheck, factsPageCheck, setupButton, printButton, cancelButton, titleEdit";
    const std::string range =
        "titleEdit, Portrait, Range, pageStartEdit, pageEndEdit, dirColorEdit, "
        "subDirColorEdit, changeFontButton, treemapCheck, factsPageCheck, setupButton, "
        "printButton, cancelButton, titleEdit";
    // No action ends this dialog: Run rejects it after the last step, hence false.
    EXPECT_FALSE(Run(form, [&] {
        EXPECT_EQ(testing_support::TabCycle(controls.titleEdit), all);
        EXPECT_EQ(testing_support::TabCycle(controls.titleEdit, true),
                  testing_support::Reversed(all));
        // Down on "All" chooses "Range", as arrows choose in a group of radio buttons.
        controls.pageRangeGroup->Button(0)->setFocus(Qt::TabFocusReason);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(controls.pageRangeGroup->Button(0), &down);
        // ASSERT returns only from this lambda; Run then still rejects the form, so a failure
        // cannot leave the dialog open.
        ASSERT_EQ(controls.pageRangeGroup->ItemIndex(), 1);
        EXPECT_EQ(testing_support::TabCycle(controls.titleEdit), range);
        EXPECT_EQ(testing_support::TabCycle(controls.titleEdit, true),
                  testing_support::Reversed(range));
        // The colour field keeps the focus, and Space opens its dialog.
        testing_support::TabCycle(controls.dirColorEdit, false, 0);
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(controls.dirColorEdit, &space);
        EXPECT_EQ(controls.dirColorEdit->Color(), QColor(Qt::darkGreen));
        EXPECT_EQ(QApplication::focusWidget(), controls.dirColorEdit);
    }));
}

}  // namespace
