// The main window and its Exclude dialog by keys alone: Tab reaches every enabled control
// of each page in reading order and comes back round, Shift+Tab goes the same way back, a
// colour field reached by Tab opens its dialog with Space, and the pattern box takes no tab.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "../testing/mnemonics.h"
#include "../testing/recording_desktop.h"
#include "../testing/scripted_messages.h"
#include "../testing/tab_cycle.h"
#include "app/exclude_dialog.h"
#include "main_window_fixture.h"
#include "platform/widgets/color_dialog.h"

namespace {

using testing_support::Reversed;
using testing_support::TabCycle;

class KeyboardReach : public app_testing::MainWindowFixture {};

// Delivers the press at once to the widget with the focus, so one must have it. Every key but Tab
// carries a space as its text, which suits Space and no other key.
void Press(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Tab ? "\t" : " ");
    QApplication::sendEvent(QApplication::focusWidget(), &press);
}

TEST_F(KeyboardReach, TabGoesRoundEveryPageOfTheMainWindow) {
    const QStringList left{"directoryList", "driveBox", "qt_tabwidget_tabbar"};
    const QStringList buttons{"startButton", "openButton", "setupButton",
                              "aboutButton", "helpButton", "exitButton"};
    // The tab's index picks the case, so the cases must stand in the order of the tabs, with one
    // for each tab.
    const struct {
        const char* page;
        QStringList controls;  // of the page, in reading order
    } cases[] = {
        {"Options 1", {"Name", "Bytes", "filterEdit", "threadsBox"}},
        {"Options 2",
         {"dirColorEdit", "subDirColorEdit", "changeFontButton", "clusterSizeEdit", "detectButton",
          "spaceOnDiskCheck", "Test File Create", "autoDetectCheck", "excludeButton"}},
        {"Compare",
         {"includeUnchangedCheck", "includeIncreasesCheck", "increaseEdit", "includeDecreasesCheck",
          "decreaseEdit", "compareButton", "compareFilesButton"}},
    };
    auto* tabs = Find<QTabWidget>("optionsTabs");
    for (int page = 0; page < tabs->count(); ++page) {
        SCOPED_TRACE(cases[page].page);
        tabs->setCurrentIndex(page);
        // The round starts and ends at the directory list, so its name stands at both ends. For
        // Options 1 that makes 3 + 4 + 6 + 1 = 14 names, from directoryList through driveBox, the
        // tab bar and the page to exitButton and back.
        const std::string cycle =
            (left + cases[page].controls + buttons + QStringList{"directoryList"})
                .join(", ")
                .toStdString();
        EXPECT_EQ(TabCycle(List()), cycle);
        EXPECT_EQ(TabCycle(List(), true), Reversed(cycle));
    }
}

// Counting space on disk uses no cluster size: Tab passes over what would set one.
TEST_F(KeyboardReach, SpaceOnDiskLeavesTheClusterControlsOut) {
    Find<QTabWidget>("optionsTabs")->setCurrentIndex(1);
    Check("spaceOnDiskCheck")->click();
    // Compared with the full round of this page, four stops are missing: clusterSizeEdit,
    // detectButton, Test File Create and autoDetectCheck. The second click below must enable the
    // cluster controls again.
    EXPECT_EQ(TabCycle(Button("changeFontButton")),
              "changeFontButton, spaceOnDiskCheck, excludeButton, startButton, openButton, "
              "setupButton, aboutButton, helpButton, exitButton, directoryList, driveBox, "
              "qt_tabwidget_tabbar, dirColorEdit, subDirColorEdit, changeFontButton");
    Check("spaceOnDiskCheck")->click();
    EXPECT_TRUE(Button("detectButton")->isEnabled());
    EXPECT_TRUE(Group("detectMethodGroup")->isEnabled());
    EXPECT_TRUE(Check("autoDetectCheck")->isEnabled());
}

TEST_F(KeyboardReach, AColourFieldReachedByTabOpensWithSpace) {
    Find<QTabWidget>("optionsTabs")->setCurrentIndex(1);
    auto& colorScript = dialogs.Color;
    colorScript.Confirm(QColor(Qt::red));
    // One step back from the font button lands on the subdirectory colour, the stop just before it
    // in reading order.
    TabCycle(Button("changeFontButton"), true, 1);
    // Fatal, because Press() sends the key to whatever has the focus and the checks after it would
    // then speak of another control.
    ASSERT_EQ(QApplication::focusWidget(), Colour("subDirColorEdit"));
    Press(Qt::Key_Space);
    EXPECT_EQ(colorScript.Answered.size(), 1u);
    EXPECT_EQ(Colour("subDirColorEdit")->Color(), QColor(Qt::red));
    EXPECT_EQ(QApplication::focusWidget(), Colour("subDirColorEdit"));  // the focus stays
    colorScript.Reset();
}

TEST(ExcludeDialog, TabLeavesThePatternBoxAndTypesNothing) {
    testing_support::RecordingDesktop desktop;
    testing_support::ScriptedMessages messages;
    app::ExcludeDialog dialog(desktop, messages);
    dialog.SetPatterns({"cache", "*.tmp"});
    auto* box = dialog.findChild<QPlainTextEdit*>("patternsEdit");
    ASSERT_TRUE(box);
    // A plain text edit by default takes Tab as a character to insert. Here the box must pass it
    // on, forwards to OK and backwards to Cancel.
    EXPECT_EQ(TabCycle(box), "patternsEdit, OK, Cancel, patternsEdit");
    EXPECT_EQ(TabCycle(box, true), "patternsEdit, Cancel, OK, patternsEdit");
    // A tab typed into the box during either round would show up here as a changed pattern.
    EXPECT_EQ(dialog.Patterns(), (QStringList{"cache", "*.tmp"}));
    EXPECT_EQ(testing_support::UnnamedFields(dialog).toStdString(), "");
}

}  // namespace
