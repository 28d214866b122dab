// The main window offscreen: Start's checks, the option handlers, the first paint, drive
// picks, and a walk of a small tree through the progress dialog.
#include "app/quillmere_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "../testing/fixture_files.h"
#include "../testing/scripted_messages.h"
#include "app/directory_list_box.h"
#include "app/totalling_form.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/radio_group.h"

namespace {

using platform::MsgButtons;
using platform::MsgKind;

// Members are built in this order and destroyed in reverse, so the scripted messages are in place
// for the whole life of both forms. No test hands totalling to form, yet the walk at the end is
// checked on it.
class MainWindowTest : public ::testing::Test {
protected:
    // Lets posted work (the first paint's command line, label updates) run.
    static void RunEvents() {
        // Handling one event may post another, so a single round could return too early.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    static void WriteFile(const QString& path, qint64 size) {
        testing_support::MakeFile(path, size);
    }

    testing_support::ScriptedMessages messages;
    TQuillmereForm form;
    TTotallingForm totalling;
};

TEST_F(MainWindowTest, StartRefusesBadNumbersWithoutWalking) {
    // In the second case both fields are bad but the filter alone is reported, so the filter is
    // checked first and the first error ends the start. In the last case the empty filter passes
    // and the cluster is reported.
    const struct {
        const char* filter;
        const char* cluster;
        const char* message;
    } cases[] = {
        {"10KK", "0", "Invalid Filter Value - 10KK"},
        {"K", "x", "Invalid Filter Value - K"},
        {"10K", "4Q", "Invalid Cluster Value - 4Q"},
        {"", "1E38G", "Invalid Cluster Value - 1E38G"},
    };
    for (const auto& c : cases) {
        messages.Calls.clear();
        // A marker that Start would overwrite if it got as far as taking the directory.
        form.StartDir = "untouched";
        form.MaxFilterEdit->setText(QLatin1String(c.filter));
        form.ClusterEdit->setText(QLatin1String(c.cluster));
        form.StartButtonClick();
        // Asserted, because the next lines index into Calls.
        ASSERT_EQ(messages.Calls.size(), 1u) << c.message;
        EXPECT_EQ(messages.Calls[0].Text, QLatin1String(c.message));
        EXPECT_EQ(messages.Calls[0].Kind, MsgKind::Warning);
        EXPECT_EQ(messages.Calls[0].Buttons, MsgButtons::Ok);
        EXPECT_EQ(form.StartDir, "untouched");
        // -1 is the last index of an empty result: no record was made, not even the root.
        EXPECT_EQ(form.Result.LastIndex(), -1);
    }
}

TEST_F(MainWindowTest, DecimalsOnlyForUnitsOtherThanBytes) {
    EXPECT_FALSE(form.DecPlacesGroup->isEnabled());
    // Unit 0 is bytes. It comes between the others so that the group is seen both going off and
    // coming back on.
    for (int unit : {1, 3, 0, 2}) {
        form.DispSizeGroup->Button(unit)->click();
        EXPECT_EQ(form.DecPlacesGroup->isEnabled(), unit != 0) << unit;
    }
}

TEST_F(MainWindowTest, NumberFieldsTurnTypedLettersToCapitals) {
    for (QLineEdit* edit :
         {form.MaxFilterEdit, form.ClusterEdit, form.MaxCompareEdit, form.MinCompareEdit}) {
        edit->clear();
        // The key code is 0 and the character travels as the event's text, so the field has to
        // work from the text. Each letter is sent by itself, as typing would do.
        for (QChar c : QStringLiteral("1.5 kb+Zä")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &press);
        }
        // "k" and "b" become capitals and "Z" already is one, but "ä" stays small: the change does
        // not reach letters outside plain a to z.
        EXPECT_EQ(edit->text(), QStringLiteral("1.5 KB+Zä"));
    }
}

TEST_F(MainWindowTest, CompareThresholdsFollowTheirCheckBoxes) {
    // Taken while the field is enabled, to tell later that the background changed and that it came
    // back.
    const QColor enabledBase = form.MaxCompareEdit->palette().color(QPalette::Base);
    // IncludeUpCheck governs IncLabel and MaxCompareEdit; IncludeDownCheck governs DecLabel and
    // MinCompareEdit.
    form.IncludeUpCheck->setChecked(false);
    EXPECT_FALSE(form.IncLabel->isEnabled());
    EXPECT_FALSE(form.MaxCompareEdit->isEnabled());
    EXPECT_NE(form.MaxCompareEdit->palette().color(QPalette::Base), enabledBase);
    EXPECT_TRUE(form.MinCompareEdit->isEnabled());  // the other pair is left alone
    // The handler must work from the state of each box, not from the fact that some box was just
    // switched on.
    form.IncludeUnchangedCheck->setChecked(true);   // runs the same handler
    EXPECT_FALSE(form.MaxCompareEdit->isEnabled());

    form.IncludeDownCheck->setChecked(false);
    EXPECT_FALSE(form.DecLabel->isEnabled());
    EXPECT_FALSE(form.MinCompareEdit->isEnabled());
    form.IncludeUpCheck->setChecked(true);
    form.IncludeDownCheck->setChecked(true);
    EXPECT_TRUE(form.MaxCompareEdit->isEnabled());
    EXPECT_TRUE(form.MinCompareEdit->isEnabled());
    EXPECT_EQ(form.MaxCompareEdit->palette().color(QPalette::Base), enabledBase);
}

TEST_F(MainWindowTest, ColourFieldsTakeTheColourOnlyWhenConfirmed) {
    // The script is shared by all users of ColorDialog, so it is cleared before the test and again
    // at its end.
    platform::ColorDialog::ResetScript();
    // Answers are used in the order they are scripted: red for SubDirColor, Cancel for DirColor.
    platform::ColorDialog::ScriptConfirm(QColor(Qt::red));
    platform::ColorDialog::ScriptCancel();
    form.ColorEditDblClick(form.SubDirColor);
    EXPECT_EQ(form.SubDirColor->Color(), QColor(Qt::red));
    form.ColorEditDblClick(form.DirColor);
    EXPECT_EQ(form.DirColor->Color(), QColor(Qt::cyan));
    form.ColorEditDblClick(form.MaxFilterEdit);  // not a colour field: no dialog
    const auto& shown = platform::ColorDialog::Answered();
    // Three calls but two dialogs, which shows that the call with MaxFilterEdit opened none.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Color, QColor(Qt::yellow));  // the dialog opens at the field's colour
    EXPECT_EQ(shown[1].Color, QColor(Qt::cyan));
    platform::ColorDialog::ResetScript();
}

TEST_F(MainWindowTest, PrintFontFollowsTheDirectoryFontUntilChosenApart) {
    platform::FontDialog::ResetScript();
    QFont first(QStringLiteral("Liberation Serif"));
    first.setPixelSize(15);
    QFont second(QStringLiteral("Liberation Mono"));
    second.setPixelSize(12);
    platform::FontDialog::ScriptConfirm(first);
    platform::FontDialog::ScriptConfirm(second);
    platform::FontDialog::ScriptCancel();

    // Compares just the properties the test sets or cares about. A whole QFont comparison could
    // fail on details the label resolves for itself.
    auto same = [](const QFont& a, const QFont& b) {
        return a.family() == b.family() && a.pixelSize() == b.pixelSize() && a.bold() == b.bold();
    };
    // PrintFontOwn has not been set, so one choice changes both the label and the print font.
    form.ChangeFontButtonClick();
    EXPECT_TRUE(same(form.DirFontLabel->font(), first));  // not made bold by the window's font
    EXPECT_TRUE(same(form.PrintFontDialog.Font, first));
    // From here the print font stands alone: the next choice moves the label to second while
    // printing keeps first.
    form.PrintFontOwn = true;
    form.ChangeFontButtonClick();
    EXPECT_TRUE(same(form.DirFontLabel->font(), second));
    EXPECT_TRUE(same(form.PrintFontDialog.Font, first));
    form.ChangeFontButtonClick();  // cancelled
    EXPECT_TRUE(same(form.DirFontLabel->font(), second));
    platform::FontDialog::ResetScript();
}

TEST_F(MainWindowTest, F1ContextsOfTheWindowPagesAndValueFields) {
    // MaxCompareEdit answers 10003 although IncludeUpCheck, which governs it, answers 10005: value
    // fields share one section. Likewise ClusterEdit and DetectButton lead to the same one.
    const struct {
        QWidget* widget;
        int context;
    } cases[] = {
        {form.StartButton, 10001},    {form.DirectoryListBox1, 10001}, {form.SortRadioGroup, 10002},
        {form.MaxFilterEdit, 10003},  {form.ClusterEdit, 10004},       {form.DetectButton, 10004},
        {form.IncludeUpCheck, 10005}, {form.MaxCompareEdit, 10003},    {form.MinCompareEdit, 10003},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::HelpContextOf(c.widget), c.context)
            << c.widget->metaObject()->className();
}

TEST_F(MainWindowTest, OnlyTheFirstPaintEndsTheCommandLineRun) {
    // Set before the form is shown, as a command line would leave them; the first paint has to use
    // them up.
    form.CmdExit = true;
    form.CmdSaveTo = QStringLiteral("/tmp/a.QMF");
    form.show();
    // repaint paints at once, and RunEvents then lets the work posted by that paint run.
    form.repaint();
    RunEvents();
    ASSERT_TRUE(form.FirstPaintDone);
    EXPECT_FALSE(form.CmdExit);
    EXPECT_TRUE(form.CmdSaveTo.isEmpty());

    // Fresh values in the same fields. A later paint that started the command line work again
    // would clear them.
    form.CmdExit = true;
    form.CmdPrint = true;
    form.CmdCompare1 = QStringLiteral("/tmp/b.QMF");
    form.update();
    form.repaint();
    RunEvents();
    EXPECT_TRUE(form.CmdExit);
    EXPECT_TRUE(form.CmdPrint);
    EXPECT_EQ(form.CmdCompare1, QStringLiteral("/tmp/b.QMF"));
    form.CmdExit = false;
}

TEST_F(MainWindowTest, PickingADriveThatCannotBeReadKeepsTheOldOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Never created, so it is a path that surely cannot be read.
    const QString gone = dir.filePath(QStringLiteral("gone"));
    // Remembered now, because a failed pick has to restore all three: the box, the current drive
    // and the directory list.
    const QString drive = form.CurrentDrive();
    const QString directory = form.DirectoryListBox1->Directory();
    form.SetDrives({drive, gone});
    ASSERT_EQ(form.DriveComboBox1->currentData().toString(), drive);

    form.DriveComboBox1->setCurrentIndex(1);  // the user's pick shows before the click handler runs
    // Changing the index from code does not count as a user's pick in Qt, so the handler is called
    // directly.
    form.DriveComboBox1Click(1);
    ASSERT_EQ(messages.Calls.size(), 1u);
    EXPECT_EQ(messages.Calls[0].Text,
              QStringLiteral("Cannot Access Drive ") + gone + QLatin1Char('.'));
    EXPECT_EQ(messages.Calls[0].Kind, MsgKind::Error);
    EXPECT_EQ(form.DriveComboBox1->currentData().toString(), drive);
    EXPECT_EQ(form.CurrentDrive(), drive);
    EXPECT_EQ(form.DirectoryListBox1->Directory(), directory);
    // The flag must be cleared on the failing path too, not just after a successful change.
    EXPECT_FALSE(form.DriveChanging);
}

TEST_F(MainWindowTest, StartWalksTheDirectoryShownThroughTheProgressDialog) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("b/deep")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a")));
    WriteFile(dir.filePath(QStringLiteral("top")), 10);
    // One byte over a 4K cluster, so with that cluster size the file takes two: 8192.
    WriteFile(dir.filePath(QStringLiteral("b/one")), 4097);
    WriteFile(dir.filePath(QStringLiteral("b/deep/two")), 1);
    ASSERT_TRUE(form.SetDirectory(dir.path()));
    form.ClusterEdit->setText(QStringLiteral("4K"));
    // Index 1 sorts by size; by name "a" would come first.
    form.SortRadioGroup->SetItemIndex(1);
    form.CmdNoCancel = true;
    form.Result.Filter.CompareMode = true;  // and shows a plain result after a comparison

    // The whole walk is done when this call returns: the checks below process no events in
    // between.
    form.StartButtonClick();

    EXPECT_TRUE(messages.Calls.empty());
    EXPECT_FALSE(form.Result.Filter.CompareMode);
    EXPECT_FALSE(totalling.isVisible());
    EXPECT_FALSE(totalling.CancelButton->isEnabled());
    EXPECT_TRUE(totalling.TotallingLabel->text().isEmpty());
    // The path is kept in the file system's own bytes and ends in a slash.
    EXPECT_EQ(form.Result.Header.ResultPath, QFile::encodeName(dir.path()).toStdString() + "/");
    // Index 3 means four records: the root, a, b and deep. Each subdirectory entry costs its
    // parent one cluster, so the root's total is 12288 + 8192 + 4096 + 4096 = 28672.
    ASSERT_EQ(form.Result.LastIndex(), 3);
    // Own: "top" 4096 and two subdirectory entries; b: 8192 and "deep"; deep: 4096.
    EXPECT_EQ(form.Result.Record(0).TotalSize,
              tally::SizeValue::Narrow(4096 * 3 + 8192 + 4096 + 4096));
    // top, one and two; directories are not counted as files.
    EXPECT_EQ(form.Result.Record(0).TotalFiles, 3);
    // Sorted by size: b before a.
    EXPECT_EQ(form.Result.Record(1).Name.View(), "b");
    // Records 1 and 2 are the root's children, which leaves deep for index 3: siblings stand
    // together ahead of the children of b.
    EXPECT_EQ(form.Result.Record(2).Name.View(), "a");
}

}  // namespace
