// The results window offscreen: the scroll range rule, the list's right edge, the minimum
// width, scrolling, the date line, the modal showing with its owner stepping aside, the
// print for the command line, and the Save and Print buttons.
#include "view/forms/results_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include "../testing/mnemonics.h"
#include "../testing/recording_desktop.h"
#include "../testing/recording_owner.h"
#include "../testing/window_events.h"
#include "platform/clock.h"
#include "platform/help.h"
#include "result_fixture.h"
#include "results_file/dialog_folder.h"
#include "results_window_controls.h"
#include "test_regional.h"
#include "view/forms/graph_values_dialog.h"

namespace {

using view_test::Dir;

class ViewForm : public ::testing::Test {
protected:
    ViewForm() {
        Dir root{"", 1, 1000, {}};
        for (int i = 0; i < 20; ++i)
            root.Children.push_back(Dir{"dir" + std::to_string(i), 1, 100.0L * (i + 1), {}});
        view_test::BuildResult(result, root);
        result.SetResultTime(
            platform::DateTimeValue(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))));
        shown.Units = view::UnitsFromGroups(1, 1, regional.Separators());
    }

    // The window set up for the result at a given client size, not maximised.
    void ShowAt(int width, int height) {
        form.PrepareResults(shown, owner);
        form.setWindowState(Qt::WindowNoState);
        testing_support::ResizeTo(form, width, height);
    }
    // The height at which rows row places fit above the panel, plus extra pixels.
    void ShowWithRows(int width, int rows, int extra = 0) {
        form.PrepareResults(shown, owner);
        ShowAt(width,
               rows * form.Layout().Geometry().RowHeight + controls.bottomPanel->height() + extra);
    }

    view_test::TestRegional regional{",", "."};
    tally::DirectoryResult result;
    view::ResultsWindow form{result, regional.Services()};
    const view_test::ResultsWindowControls controls{form};
    view::ShownResult shown;
    testing_support::RecordingOwner owner;
};

TEST_F(ViewForm, ScrollBarOnlyWhenTheRowPlacesDoNotFit) {
    // 21 directories: 24 row places with the header, the blank and the free-space row.
    ShowWithRows(640, 24);
    EXPECT_TRUE(controls.scrollBar->isHidden());
    EXPECT_EQ(form.Layout().Geometry().RightEdge, 639);
    ShowWithRows(640, 23, form.Layout().Geometry().RowHeight - 1);
    EXPECT_FALSE(controls.scrollBar->isHidden());
    EXPECT_EQ(controls.scrollBar->maximum(), 1);
    EXPECT_EQ(controls.scrollBar->pageStep(), 23);
    EXPECT_EQ(form.Layout().Geometry().RightEdge, controls.scrollBar->x() - 1);
    EXPECT_EQ(controls.scrollBar->x(), 640 - controls.scrollBar->width());
    const int panel = controls.bottomPanel->height();
    EXPECT_EQ(controls.bottomPanel->geometry(), QRect(0, form.height() - panel, 640, panel));
    EXPECT_EQ(controls.closeButton->x(), 640 - controls.closeButton->width() - 8);
}

TEST_F(ViewForm, ScrollingRepaintsFromTheNewTopRow) {
    ShowWithRows(640, 10);
    ASSERT_EQ(controls.scrollBar->maximum(), 21 - 10 + 3);
    controls.scrollBar->setValue(4);
    EXPECT_EQ(form.TopRow(), 4);
    // The keys move the current row, and the list scrolls where the row would leave it.
    auto press = [](QWidget* to, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(to, &event);
    };
    press(&form, Qt::Key_End);
    EXPECT_EQ(form.CurrentRow(), 20);
    const int last = form.TopRow();
    EXPECT_FALSE(form.RowRect(20).isEmpty());
    EXPECT_TRUE(form.RowRect(21 - 1 - (20 - last) - 1).isEmpty());  // the row above the view
    press(&form, Qt::Key_PageUp);
    const int page = 20 - form.CurrentRow();
    EXPECT_EQ(page, 20 - last + 1);  // a page is the rows in view
    press(&form, Qt::Key_PageUp);
    EXPECT_EQ(form.CurrentRow(), 20 - 2 * page);
    EXPECT_EQ(form.TopRow(), form.CurrentRow());
    // Up and Down move one row, also when a button of the panel has the focus.
    for (QWidget* focus :
         {static_cast<QWidget*>(controls.saveButton), static_cast<QWidget*>(controls.closeButton)})
        press(focus, Qt::Key_Down);
    EXPECT_EQ(form.CurrentRow(), 22 - 2 * page);
    press(controls.printButton, Qt::Key_Up);
    press(controls.printButton, Qt::Key_Up);
    press(controls.printButton, Qt::Key_Up);
    EXPECT_EQ(form.CurrentRow(), 19 - 2 * page);
    EXPECT_EQ(form.TopRow(), form.CurrentRow());
    press(&form, Qt::Key_Home);
    EXPECT_EQ(form.CurrentRow(), 0);
    EXPECT_EQ(form.TopRow(), 0);
    // A resize keeps the current row in view, and the top row where it can.
    press(&form, Qt::Key_End);
    const int endTop = form.TopRow();
    testing_support::ResizeTo(form, 700, form.height());
    EXPECT_EQ(form.TopRow(), endTop);
    EXPECT_FALSE(form.RowRect(20).isEmpty());
    testing_support::ResizeTo(form, 700, form.height() - 4 * form.Layout().Geometry().RowHeight);
    EXPECT_FALSE(form.RowRect(20).isEmpty());
    press(&form, Qt::Key_Home);
    testing_support::ResizeTo(form, 640, form.height() + 4 * form.Layout().Geometry().RowHeight);
    EXPECT_EQ(form.TopRow(), 0);
}

TEST_F(ViewForm, NarrowWindowGrowsToItsMinimumWidth) {
    ShowAt(200, 400);
    const int minimum = controls.scrollBar->width() + controls.dateLabel->x() +
                        controls.dateLabel->width() + controls.legendLabel->width() +
                        controls.closeButton->width() + 24;
    EXPECT_EQ(form.width(), minimum);
    EXPECT_EQ(controls.bottomPanel->width(), minimum);
    EXPECT_GE(controls.legendLabel->x(), controls.dateLabel->x() + controls.dateLabel->width());
}

TEST_F(ViewForm, DateLineOfAResultAndOfAComparison) {
    ShowAt(640, 400);
    EXPECT_EQ(controls.dateLabel->text(), "Produced 05/03/2024 14:07:09");
    testing_support::SetFilter(result, {}, true);
    const double later = result.Header().ResultTime;
    result.SetResultTime(platform::DateTimeValue(QDateTime(QDate(2024, 2, 1), QTime(9, 0))));
    result.KeepAsEarlier();
    result.SetResultTime(later);
    ShowAt(640, 400);
    EXPECT_EQ(controls.dateLabel->text(), "Comparing 01/02/2024 to 05/03/2024");
}

TEST_F(ViewForm, SetUpCopiesTheRangeColoursAndUnits) {
    shown.Colors.Dir = Qt::red;
    ShowAt(640, 400);
    EXPECT_EQ(form.Layout().RangeMax(), result.Header().GraphMax);
    EXPECT_EQ(form.Layout().Colors().Dir, QColor(Qt::red));
    EXPECT_EQ(form.Layout().Units().UnitLetter, "K");
    EXPECT_FALSE(form.Layout().Geometry().FontIsBold);
}

TEST_F(ViewForm, WithoutAWindowManagerTheMaximisedWindowTakesTheScreen) {
    form.PrepareResults(shown, owner);  // asks to be maximised
    form.show();
    form.resize(561, 273);  // where a display without a window manager leaves it
    form.FillScreenUnlessMaximised();
    EXPECT_EQ(form.geometry(), form.screen()->availableGeometry());
    form.resize(700, 300);  // the user's own size afterwards stays
    form.FillScreenUnlessMaximised();
    EXPECT_EQ(form.size(), QSize(700, 300));
    form.hide();
}

TEST_F(ViewForm, ShownModallyUntilClosedWithTheOwnerSteppingAside) {
    form.SetCloseAfterFirstPaint(true);
    form.DisplayResults(shown, owner);
    EXPECT_GE(owner.Hidden, 1);
    EXPECT_EQ(owner.Shown, 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(owner.Prints.empty());
    EXPECT_TRUE(owner.Saved.empty());
}

TEST_F(ViewForm, PrintOncePrintsWithoutTheDialogThenClosesAndOnlyOnce) {
    shown.PrintOnce = true;
    form.DisplayResults(shown, owner);
    EXPECT_EQ(owner.Prints, std::vector<bool>{false});
    EXPECT_EQ(owner.Hidden, 0);  // the list is never painted
    EXPECT_EQ(owner.Shown, 1);
    EXPECT_FALSE(form.isVisible());
    // A later showing that asks again is shown like any other.
    form.SetCloseAfterFirstPaint(true);
    form.DisplayResults(shown, owner);
    EXPECT_EQ(owner.Prints, std::vector<bool>{false});
    EXPECT_GE(owner.Hidden, 1);
    EXPECT_EQ(owner.Shown, 2);
}

TEST_F(ViewForm, SaveAsksForTheFileAndPrintForTheOptionsThenTheOwnerDoesIt) {
    auto& saveScript = regional.Dialogs.Save;
    ShowAt(640, 400);
    saveScript.Cancel();
    controls.saveButton->click();
    saveScript.Confirm("/tmp/kept.QMF");
    controls.saveButton->click();
    EXPECT_EQ(owner.Saved, QStringList{"/tmp/kept.QMF"});
    ASSERT_EQ(saveScript.Answered.size(), 2u);
    const platform::SaveDialog& asked = saveScript.Answered[1];
    EXPECT_EQ(asked.Title, "Save Quillmere File");
    EXPECT_EQ(asked.Filter, "Quillmere Files (*.qmf)|*.qmf;*.QMF");
    EXPECT_EQ(asked.DefaultExt, "qmf");
    EXPECT_EQ(asked.InitialDir, results_file::InitialDialogFolder());
    EXPECT_TRUE(asked.FileName.isEmpty());
    EXPECT_EQ(asked.Options, platform::kOverwritePrompt | platform::kHideReadOnly |
                                 platform::kShowHelp | platform::kPathMustExist);
    EXPECT_EQ(asked.HelpContext, 10010);
    saveScript.Reset();

    controls.printButton->click();
    EXPECT_EQ(owner.Prints, std::vector<bool>{true});
}

}  // namespace

namespace {

void Press(QWidget& to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&to, &event);
}

// The current row by keys alone: copied with Ctrl+C, opened in the file manager, and a
// column divider chosen with Ctrl+D, moved with the arrows and dropped with Enter.
TEST_F(ViewForm, TheCurrentRowIsCopiedAndOpenedAndDividersMoveByKeys) {
    ShowWithRows(640, 10);
    form.show();
    // A click on a row makes it current, then the keys go on from there.
    const QPoint onRow4(5, form.RowRect(4).center().y());  // on its name
    QMouseEvent click(QEvent::MouseButtonPress, onRow4, form.mapToGlobal(onRow4), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &click);
    EXPECT_EQ(form.CurrentRow(), 4);
    Press(form, Qt::Key_Home);
    Press(form, Qt::Key_Down);
    Press(form, Qt::Key_Down);
    ASSERT_EQ(form.CurrentRow(), 2);
    QApplication::clipboard()->clear();
    // Ctrl+C is the window's shortcut, which the event loop gives to its action.
    for (QAction* action : form.actions())
        if (action->shortcut() == QKeySequence(QKeySequence::Copy)) action->trigger();
    // dir1 has 1 file of 200 bytes, in K as the window shows it (rows are in name order).
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("/data/dir1/\t1\t1\t0.2K\t0.2K"));

    form.OpenCurrentRowInFileManager();
    const std::vector<QUrl>& opened = regional.Desktop().Opened;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QStringLiteral("/data/dir1/")));

    const auto before = form.Layout().Geometry().Col;
    const int step = form.Layout().Geometry().AvgCharWidth;
    Press(form, Qt::Key_D, Qt::ControlModifier);  // the first divider, the name column's edge
    Press(form, Qt::Key_D, Qt::ControlModifier);  // the second, right of Files
    for (int i = 0; i < 3; ++i) Press(form, Qt::Key_Right);
    Press(form, Qt::Key_Return);
    const auto after = form.Layout().Geometry().Col;
    EXPECT_EQ(after[1], before[1]);
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(after[k], before[k] + 3 * step) << k;
    // Escape leaves a divider where it was.
    Press(form, Qt::Key_D, Qt::ControlModifier);
    Press(form, Qt::Key_Left);
    Press(form, Qt::Key_Escape);
    EXPECT_EQ(form.Layout().Geometry().Col, after);
    EXPECT_TRUE(form.isVisible());  // Escape went to the divider, not to the window
}

TEST_F(ViewForm, NoAcceleratorIsUsedTwiceAndEveryFieldIsNamed) {
    EXPECT_EQ(testing_support::MnemonicClashes(form).join(" | ").toStdString(), "");
    EXPECT_EQ(testing_support::UnnamedFields(form).toStdString(), "");
    view::GraphValuesDialog graphValues(nullptr, regional.Services(), {}, {});
    EXPECT_EQ(testing_support::MnemonicClashes(graphValues).join(" | ").toStdString(), "");
    EXPECT_EQ(testing_support::UnnamedFields(graphValues).toStdString(), "");
}

}  // namespace
