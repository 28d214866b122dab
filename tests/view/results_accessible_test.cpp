// The results window as assistive technology reads it: the list gets the focus when the
// window opens, Tab goes round the list and the buttons, the free-space row is the table's
// last, and a comparison's new and gone directories say so.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>

#include "../testing/recording_owner.h"
#include "../testing/tab_cycle.h"
#include "result_fixture.h"
#include "test_regional.h"
#include "view/forms/results_window.h"

namespace {

using view_test::Dir;

class ResultsAccessible : public ::testing::Test {
protected:
    // Each cell of a row, then the row's description, separated by " | ".
    std::string Row(int row) const {
        // The window's first accessible child is the table. The interface is looked up on each
        // call, and the cast is there because Qt's query takes a non-const object. The row must be
        // below Rows(), as the cells are used without a check.
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(const_cast<view::ResultsWindow*>(&form))
                ->child(0)
                ->tableInterface();
        QStringList cells;
        for (int k = 0; k < table->columnCount(); ++k)
            cells << table->cellAt(row, k)->text(QAccessible::Name);
        cells << table->rowDescription(row);
        return cells.join(QStringLiteral(" | ")).toStdString();
    }
    int Rows() const {
        return QAccessible::queryAccessibleInterface(const_cast<view::ResultsWindow*>(&form))
            ->child(0)
            ->tableInterface()
            ->rowCount();
    }

    // The form is built from the result and the regional services, so both are declared before it
    // and outlive it.
    view_test::TestRegional regional{",", "."};
    tally::DirectoryResult result;
    view::ResultsWindow form{result, regional.Services()};
    testing_support::RecordingOwner owner;
    view::ShownResult shown;
};

TEST_F(ResultsAccessible, TheListHasTheFocusAndTabGoesRoundTheButtons) {
    view_test::BuildResult(result, Dir{"", 1, 100, {Dir{"a", 1, 10, {}}}});
    form.PrepareResults(shown, owner);
    form.show();
    // Qt reports a focus widget only for the active window, so the form is activated and the
    // pending events handled before the focus is read.
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &form);
    // The list is the window itself, not a child control, so the cycle starts and ends with the
    // form's own class name.
    EXPECT_EQ(testing_support::TabCycle(&form),
              "view::ResultsWindow, saveButton, printButton, closeButton, view::ResultsWindow");
    EXPECT_EQ(testing_support::TabCycle(&form, true),
              "view::ResultsWindow, closeButton, printButton, saveButton, view::ResultsWindow");
}

TEST_F(ResultsAccessible, FreeSpaceIsTheLastRowAndAComparisonSaysWhatIsNewAndGone) {
    // The free space of -1 is what the last row reads out as "unknown".
    view_test::BuildResult(result, Dir{"", 0, 0, {Dir{"made", 1, 20, {}}, Dir{"went", 0, -30, {}}}},
                           "/data/", -1);
    // Record 0 is the root, so 1 and 2 are its two children. The marks alone make the difference
    // between "new" and "gone" in the name and the description.
    result.EditRecord(1).Marks = tally::kMarkNew;
    result.EditRecord(2).Marks = tally::kMarkGone;
    // The units are put in before PrepareResults, which hands them to the form's layout.
    shown.Units = view::UnitsFromGroups(0, 0, regional.Separators());
    form.PrepareResults(shown, owner);
    // The root, its two children and the free-space row. The assertion also keeps the Row calls
    // below within the table.
    ASSERT_EQ(Rows(), 4);
    EXPECT_EQ(Row(1), "made (new) | 1 | 1 | 20 | 20 | Level 2, new directory, /data/made/");
    EXPECT_EQ(Row(2), "went (gone) | 0 | 0 | -30 | -30 | Level 2, gone directory, /data/went/");
    EXPECT_EQ(Row(3), "Free Space |  |  |  | unknown | Free space on the drive");
    // Changed after PrepareResults and read without calling it again: the row takes its figure
    // from the result as it now stands.
    result.SetFreeSpace(tally::SizeValue::Narrow(5000));
    EXPECT_EQ(Row(3), "Free Space |  |  |  | 5,000 | Free space on the drive");
}

}  // namespace
