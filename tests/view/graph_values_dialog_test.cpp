// The Graph Values dialog: range texts, the checks of OK with their messages, upper-case
// typing, Revert, Enter and Escape.
#include "view/forms/graph_values_dialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "../testing/find_child.h"
#include "../testing/scripted_messages.h"
#include "platform/widgets/help_context.h"
#include "test_regional.h"
#include "view/range_value.h"

namespace {

using tally::Extended;
using tally::SizeValue;
using view::RangeCheck;

// Units are steps of 1024: kM is 1,048,576 and kG is 1,073,741,824. As Extended constants they can
// be multiplied by fractions, and 1024 * kG does not overflow as an int product would.
constexpr Extended kK = 1024;
constexpr Extended kM = kK * 1024;
constexpr Extended kG = kM * 1024;

// Expected values go through the same narrowing as the values under test. A figure such as 10 * kM
// + 10485.76L may be rounded by Narrow, so it has to be compared after narrowing, not as an
// Extended.
SizeValue Size(Extended v) {
    return SizeValue::Narrow(v);
}

// A Graph Values dialog and its controls, found by name; sizes with "," and ".".
struct GraphValues {
    // The two arguments are the range that Revert brings back, not the range being edited; that
    // one is handed to ExecuteRange later. Tests that don't press Revert leave them at the
    // default.
    GraphValues(SizeValue originalMin = {}, SizeValue originalMax = {})
        : dialog(nullptr, regional.Services(), originalMin, originalMax) {}
    template <class Control>
    Control* Find(const char* name) const {
        return testing_support::Child<Control>(dialog, name);
    }

    // Member order matters here: members are built in the order declared, so regional must come
    // before the dialog that takes its Services(), and the dialog before the pointers below, whose
    // initialisers search it. Destruction runs the other way, so the dialog goes before the
    // services.
    view_test::TestRegional regional{",", "."};
    view::GraphValuesDialog dialog;
    QLabel* titleLabel = Find<QLabel>("titleLabel");
    QLabel* minimumLabel = Find<QLabel>("minimumLabel");
    QLabel* maximumLabel = Find<QLabel>("maximumLabel");
    QLineEdit* minimumEdit = Find<QLineEdit>("minimumEdit");
    QLineEdit* maximumEdit = Find<QLineEdit>("maximumEdit");
    QPushButton* revertButton = Find<QPushButton>("revertButton");
    QPushButton* okButton = Find<QPushButton>("okButton");
    QPushButton* cancelButton = Find<QPushButton>("cancelButton");
};

// Shows the dialog on [min, max], runs act while it is up; true, and min and max replaced
// by the range it returned, when it closed with OK.
bool Execute(GraphValues& form, SizeValue& min, SizeValue& max, const std::function<void()>& act) {
    // ExecuteRange does not return until the dialog closes, so act is queued first and runs from
    // the event loop once the dialog is up. act has to close the dialog itself, by a button or a
    // key, or the test hangs.
    QTimer::singleShot(0, &form.dialog, [&] {
        EXPECT_TRUE(form.dialog.isVisible());
        act();
    });
    const std::optional<view::GraphRange> range = form.dialog.ExecuteRange(min, max);
    // min and max are left untouched here, which lets callers check that Escape or Cancel keeps
    // the old range.
    if (!range) return false;
    min = range->Min;
    max = range->Max;
    return true;
}

// The key code is 0, so the character travels only in the event's text. sendEvent delivers at once
// and straight to the target, so the widget needs neither focus nor a visible window.
void Type(QWidget* target, const QString& keys) {
    for (QChar c : keys) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

// The event carries a key code and no text. A key press that an edit leaves unaccepted goes on to
// its parent, which is how Return and Escape sent to an edit can reach the dialog.
void Press(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

// Plain numbers get no decimals, K one, M two and G three. The unit is picked from the magnitude
// before rounding: kM - 1 is still below kM, so it stays in K and rounds up to "1024.0K". The sign
// plays no part, so -2.5M is shown in M.
TEST(FormatRangeValue, UnitByMagnitude) {
    view_test::TestRegional regional(",", ".");
    const struct {
        Extended value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {512, "512"},
        {1023, "1023"},
        {-1023, "-1023"},
        {1024, "1.0K"},
        {1536, "1.5K"},
        {5000, "4.9K"},
        {kM - 1, "1024.0K"},
        {kM, "1.00M"},
        {12.34L * kM, "12.34M"},
        {-2.5L * kM, "-2.50M"},
        {10 * kM + 10485.76L, "10.01M"},
        {kG, "1.000G"},
        {1.25L * kG, "1.250G"},
        {1024 * kG, "1024.000G"},  // no thousands separator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(view::FormatRangeValue(Size(c.value), regional.Settings()), QString(c.text));
    }
}

TEST(FormatRangeValue, RegionalDecimalSeparatorReadsBack) {
    // The first argument is the thousands separator and the second the decimal one, so this swaps
    // the usual pair.
    view_test::TestRegional regional(".", ",");
    EXPECT_EQ(view::FormatRangeValue(Size(1536), regional.Settings()), "1,5K");
    SizeValue min, max;
    ASSERT_EQ(view::CheckRange(view::FormatRangeValue(Size(1536), regional.Settings()), "2,25M",
                               regional.Settings(), min, max),
              RangeCheck::Accepted);
    // 1.5 * 1024 and 2.25 * 1,048,576 are whole numbers, so the round trip through text can be
    // compared exactly.
    EXPECT_EQ(min.Widen(), 1536);
    EXPECT_EQ(max.Widen(), 2.25L * kM);
}

// The minimum is checked first, then the maximum, then their order, so "abc" with "xyz" reports
// the minimum. A range narrower than a thousandth of its larger end by magnitude gets minimum plus
// that thousandth as its maximum. For 999 to 1000 the width 1 equals the limit 1 and stays; for
// 1000 to 1001 the limit is 1.001, so the maximum becomes 1001.001. At -10M the step is still a
// positive 10485.76.
TEST(CheckRange, FaultsInOrderAndTheWideningOfNarrowRanges) {
    view_test::TestRegional regional(",", ".");
    const struct {
        const char *minText, *maxText;
        RangeCheck check;
        Extended min, max;  // when accepted
    } cases[] = {
        {"", "", RangeCheck::Accepted, 0, 0},  // empty is 0; 0 to 0 stays empty
        {"1.5M", "2g", RangeCheck::Accepted, 1.5L * kM, 2 * kG},
        {"0", "500", RangeCheck::Accepted, 0, 500},
        {"-3M", "5M", RangeCheck::Accepted, -3 * kM, 5 * kM},
        {"abc", "1M", RangeCheck::InvalidMinimum, 0, 0},
        {"abc", "xyz", RangeCheck::InvalidMinimum, 0, 0},
        {"0", "1X", RangeCheck::InvalidMaximum, 0, 0},
        {"2M", "1M", RangeCheck::MinimumAboveMaximum, 0, 0},
        {"10M", "10M", RangeCheck::Accepted, 10 * kM, 10 * kM + 10485.76L},
        {"-10M", "-10M", RangeCheck::Accepted, -10 * kM, -10 * kM + 10485.76L},
        // Narrower than a thousandth of the larger end (10.005M): widened from the minimum.
        {"10M", "10.005M", RangeCheck::Accepted, 10 * kM,
         10 * kM + 0.001L * SizeValue::Narrow(10.005L * kM).Widen()},
        // Exactly a thousandth of the larger end wide: kept; a little less: widened.
        {"999", "1000", RangeCheck::Accepted, 999, 1000},
        {"1000", "1001", RangeCheck::Accepted, 1000, 1001.001L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.minText) + " .. " + c.maxText);
        // Declared inside the loop so that no case can pass on values left by the one before.
        SizeValue min, max;
        ASSERT_EQ(view::CheckRange(c.minText, c.maxText, regional.Settings(), min, max), c.check);
        // The zeros in the rejected rows are fillers; what CheckRange leaves in min and max after
        // a fault is not tested.
        if (c.check != RangeCheck::Accepted) continue;
        EXPECT_EQ(min, Size(c.min));
        EXPECT_EQ(max, Size(c.max));
    }
}

// A thousandth of 1.7E38 is 1.7E35. Here the maximum stays as entered and the minimum moves down
// by that step, to 1.6983E38, the reverse of the usual widening. The text also shows that an
// exponent is read as part of the number, not as a unit.
TEST(CheckRange, EqualEndsAtTheTopOfTheSizeRangeWidenDownward) {
    view_test::TestRegional regional(",", ".");
    SizeValue min, max;
    ASSERT_EQ(view::CheckRange("1.7E38", "1.7E38", regional.Settings(), min, max),
              RangeCheck::Accepted);
    EXPECT_EQ(max, Size(1.7e38L));
    EXPECT_EQ(min, Size(1.7e38L - 1.7e35L));
}

TEST(GraphValuesDialog, CaptionSizeControlsAndHelp) {
    GraphValues form;
    EXPECT_EQ(form.dialog.windowTitle(), "Graph Values");
    // The dialog is never shown in this test, so its size and the positions below must already be
    // set when the constructor ends.
    EXPECT_EQ(form.dialog.size(), QSize(241, 193));
    EXPECT_EQ(form.dialog.font().pixelSize(), 13);
    EXPECT_EQ(form.titleLabel->text(), "Graph Values");
    EXPECT_TRUE(form.titleLabel->font().bold());
    EXPECT_EQ(form.titleLabel->font().pixelSize(), 19);
    EXPECT_EQ(form.minimumLabel->text(), "Minimum Value");
    EXPECT_EQ(form.maximumLabel->text(), "Maximum Value");
    EXPECT_EQ(platform::HelpContextOf(&form.dialog), 10012);
    EXPECT_EQ(platform::HelpContextOf(form.minimumEdit), 10003);
    EXPECT_EQ(platform::HelpContextOf(form.maximumEdit), 10003);
    EXPECT_EQ(form.revertButton->text(), "&Revert to Original");
    EXPECT_EQ(form.revertButton->toolTip(), "Reverts to the original graph values used");
    EXPECT_EQ(form.okButton->text(), "OK");
    EXPECT_EQ(form.okButton->toolTip(), "Use the details entered");
    // Enter in an edit relies on this: a dialog passes Return on to its default button.
    EXPECT_TRUE(form.okButton->isDefault());
    EXPECT_EQ(form.cancelButton->text(), "Cancel");
    EXPECT_EQ(form.cancelButton->toolTip(), "Return without changing");
    // Top to bottom: title, minimum, maximum, revert, then OK beside Cancel.
    EXPECT_LT(form.titleLabel->geometry().bottom(), form.minimumEdit->y());
    // Labels share the top of their edits. QRect's bottom() and right() are the last pixel inside,
    // so the "less than" checks allow controls to touch but not to overlap.
    EXPECT_EQ(form.minimumLabel->y(), form.minimumEdit->y());
    EXPECT_LT(form.minimumLabel->geometry().right(), form.minimumEdit->x());
    EXPECT_LT(form.minimumEdit->geometry().bottom(), form.maximumEdit->y());
    EXPECT_LT(form.maximumEdit->geometry().bottom(), form.revertButton->y());
    EXPECT_LT(form.revertButton->geometry().bottom(), form.okButton->y());
    EXPECT_EQ(form.okButton->y(), form.cancelButton->y());
    EXPECT_LT(form.okButton->geometry().right(), form.cancelButton->x());
    for (QWidget* w :
         std::initializer_list<QWidget*>{form.titleLabel, form.minimumEdit, form.maximumEdit,
                                         form.revertButton, form.okButton, form.cancelButton})
        EXPECT_TRUE(form.dialog.rect().contains(w->geometry()));
}

TEST(GraphValuesDialog, TypedLettersBecomeCapitals) {
    GraphValues form;
    // Cleared first, so that the text compared holds nothing but the typed keys.
    form.minimumEdit->clear();
    Type(form.minimumEdit, "1.5m");
    EXPECT_EQ(form.minimumEdit->text(), "1.5M");
    form.maximumEdit->clear();
    // Digits, the space, the hyphen and a letter that is already a capital must come through
    // unchanged.
    Type(form.maximumEdit, "2 gB-z9");
    EXPECT_EQ(form.maximumEdit->text(), "2 GB-Z9");
}

TEST(GraphValuesDialog, RejectedTextsWarnAndKeepTheDialogOpen) {
    const struct {
        const char *minText, *maxText, *message;
    } cases[] = {
        {"abc", "1M", "Invalid Minimum Value entered"},
        {"1M", "abc", "Invalid Maximum Value entered"},
        {"2M", "1M", "Minimum Value must not be higher than Maximum Value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A new dialog for each case starts with an empty message record, so exactly one call must
        // come from this click.
        GraphValues form;
        const testing_support::ScriptedMessages& messages = form.regional.Messages();
        // show() returns at once, unlike ExecuteRange, so the click and the checks can follow in
        // plain order with no timer.
        form.dialog.show();
        form.minimumEdit->setText(c.minText);
        form.maximumEdit->setText(c.maxText);
        form.okButton->click();
        // Stops the test before Calls[0] is read from an empty list.
        ASSERT_EQ(messages.Calls.size(), 1u);
        EXPECT_EQ(messages.Calls[0].Text, c.message);
        EXPECT_EQ(messages.Calls[0].Kind, platform::MsgKind::Warning);
        EXPECT_EQ(messages.Calls[0].Buttons, platform::MsgButtons::Ok);
        EXPECT_EQ(messages.Calls[0].HelpContext, 0);
        EXPECT_TRUE(form.dialog.isVisible());
        // "abc" is still in small letters: capitals are made of typed keys, not of text set by
        // setText. A rejected entry stays as it was, ready to be corrected.
        EXPECT_EQ(form.minimumEdit->text(), c.minText);
        EXPECT_EQ(form.maximumEdit->text(), c.maxText);
    }
}

TEST(GraphValuesDialog, EnterAcceptsTheEnteredRangeEscapeKeepsTheOld) {
    // Both parts share these two values: the range accepted in the first is the one the second
    // opens on and must keep.
    SizeValue min = Size(kM), max = Size(2 * kM);
    {
        GraphValues form;
        EXPECT_TRUE(Execute(form, min, max, [&] {
            EXPECT_EQ(form.minimumEdit->text(), "1.00M");
            EXPECT_EQ(form.maximumEdit->text(), "2.00M");
            // An empty text counts as 0, so the accepted minimum equals a default SizeValue.
            form.minimumEdit->setText("");
            form.maximumEdit->setText("512K");
            form.minimumEdit->setFocus();
            Press(form.minimumEdit, Qt::Key_Return);
        }));
        EXPECT_TRUE(form.regional.Messages().Calls.empty());
    }
    EXPECT_EQ(min, SizeValue());
    EXPECT_EQ(max, Size(512 * kK));
    {
        GraphValues form;
        EXPECT_FALSE(Execute(form, min, max, [&] {
            // A valid range, so its absence afterwards is due to Escape and not to a failed check.
            form.maximumEdit->setText("9G");
            form.maximumEdit->setFocus();
            Press(form.maximumEdit, Qt::Key_Escape);
        }));
        EXPECT_TRUE(form.regional.Messages().Calls.empty());
    }
    EXPECT_EQ(min, SizeValue());
    EXPECT_EQ(max, Size(512 * kK));
}

TEST(GraphValuesDialog, EqualEndsAreWidenedAndShownSoNextTime) {
    SizeValue min, max = Size(kM);
    {
        GraphValues form;
        EXPECT_TRUE(Execute(form, min, max, [&] {
            form.minimumEdit->setText("10M");
            form.maximumEdit->setText("10M");
            form.okButton->click();
        }));
    }
    EXPECT_EQ(min, Size(10 * kM));
    // 10M plus a thousandth of itself is 10,496,245.76, which is 10.01M at two decimals. The next
    // dialog therefore shows two different ends although equal ones were entered.
    EXPECT_EQ(max, Size(10 * kM + 10485.76L));
    GraphValues again;
    EXPECT_FALSE(Execute(again, min, max, [&] {
        EXPECT_EQ(again.minimumEdit->text(), "10.00M");
        EXPECT_EQ(again.maximumEdit->text(), "10.01M");
        again.cancelButton->click();
    }));
}

TEST(GraphValuesDialog, RevertShowsTheOriginalRangeAndCancelKeepsTheRangeInForce) {
    SizeValue min = Size(kM), max = Size(2 * kM);
    // The original range differs from the one in force at both ends, so the texts after Revert
    // show which of the two was used.
    GraphValues form(Size(-3 * kM), Size(5 * kG));
    EXPECT_FALSE(Execute(form, min, max, [&] {
        form.minimumEdit->setText("7");
        // Revert replaces the texts, the typed "7" included, and leaves the dialog open. The
        // original range would take effect only through OK, so the Cancel that follows still keeps
        // 1M to 2M.
        form.revertButton->click();
        EXPECT_TRUE(form.dialog.isVisible());
        EXPECT_EQ(form.minimumEdit->text(), "-3.00M");
        EXPECT_EQ(form.maximumEdit->text(), "5.000G");
        form.cancelButton->click();
    }));
    EXPECT_EQ(min, Size(kM));
    EXPECT_EQ(max, Size(2 * kM));
}

}  // namespace
