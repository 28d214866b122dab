// The main window offscreen: Start's checks, the option handlers, the first paint, drive
// picks, and a walk of a small tree through the progress dialog.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusFrame>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include "../testing/fixture_files.h"
#include "../testing/mnemonics.h"
#include "app/scan_threads_setting.h"
#include "main_window_fixture.h"
#include "platform/help_contexts.h"
#include "platform/regional.h"
#include "platform/widgets/color_dialog.h"
#include "platform/widgets/help_context.h"

namespace {

using platform::MsgButtons;
using platform::MsgKind;

// GoogleTest builds a new fixture for each test, so a test starts from the window's own defaults.
// The scripts of the colour and font dialogs are static and outlast the fixture, which is why the
// tests using them call ResetScript before and after.
class MainWindowTest : public app_testing::MainWindowFixture {
protected:
    static void WriteFile(const QString& path, qint64 size) {
        testing_support::MakeFile(path, size);
    }
};

// What a label or tooltip shows of text: Qt takes one that looks like HTML for HTML.
QString ShownText(const QString& text, Qt::TextFormat format = Qt::AutoText) {
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument html;
    html.setHtml(text);
    return html.toPlainText();
}

// A directory or a pattern whose name looks like HTML is shown by its name, in the
// directory label that says what Start walks, the exclude label, their tooltips and the
// progress dialog's caption: "<b>x" is not shown as a bold "x", "a&amp;b" not as "a&b".
// The directory label shows the path escaped, as the directory list below it shows names.
TEST_F(MainWindowTest, LabelsShowNamesThatLookLikeHtmlAsTheyAre) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        QString name;
        QString shown;  // as the directory list shows it too
    } cases[] = {
        {"<b>x<br>y", "<b>x<br>y"},
        {"&lt;i&gt; &amp; <p", "&lt;i&gt; &amp; <p"},
        {"<img src=q>", "<img src=q>"},
        {"a&b", "a&b"},
        {QString::fromUtf8("rtl\u202e"
                           "evil\n"),
         "rtl\\u202eevil\\x0a"},
    };
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_TRUE(form.SetDirectory(path));
        QLabel* label = Label("directoryLabel");
        EXPECT_EQ(ShownText(label->text(), label->textFormat()).toStdString(),
                  label->text().toStdString());
        EXPECT_FALSE(label->text().contains(QChar(0x202e)) || label->text().contains('\n'));
        EXPECT_EQ(ShownText(label->toolTip()).toStdString(), dir.filePath(shown).toStdString());
        EXPECT_EQ(label->accessibleName(), path);  // read out as it is
        RunCommandLine({"--exclude=" + name});
        label = Label("excludeLabel");
        EXPECT_EQ(ShownText(label->text(), label->textFormat()).toStdString(),
                  "Exclude: " + name.toStdString());
        EXPECT_EQ(ShownText(label->toolTip()).toStdString(), name.toStdString());
    }
    // The walk's captions, paths every one, go the same way.
    EXPECT_EQ(ProgressLabel()->textFormat(), Qt::PlainText);
}

// Start must give one warning that quotes the number as typed. The row with K and x is bad in both
// fields but expects only the filter's message, so the filter is checked first and a bad one ends
// Start there.
TEST_F(MainWindowTest, StartRefusesBadNumbersWithoutWalking) {
    const struct {
        const char* filter;
        const char* cluster;
        const char* message;
    } cases[] = {
        {"10KK", "0", "Invalid Filter Value - 10KK"},
        {"K", "x", "Invalid Filter Value - K"},
        {"10K", "4Q", "Invalid Cluster Value - 4Q"},
        {"", "1E38G", "Invalid Cluster Value - 1E38G"},
        // Values a results file cannot hold, and clusters that would make sizes negative.
        {"", "1E30", "Invalid Cluster Value - 1E30"},
        {"", "-4096", "Invalid Cluster Value - -4096"},
        {"2E30", "0", "Invalid Filter Value - 2E30"},
    };
    for (const auto& c : cases) {
        // The log is emptied for each row because one call is expected every time, and it is then
        // read at index 0.
        messages.Calls.clear();
        Edit("filterEdit")->setText(QLatin1String(c.filter));
        Edit("clusterSizeEdit")->setText(QLatin1String(c.cluster));
        Button("startButton")->click();
        ASSERT_EQ(messages.Calls.size(), 1u) << c.message;
        EXPECT_EQ(messages.Calls[0].Text, QLatin1String(c.message));
        EXPECT_EQ(messages.Calls[0].Kind, MsgKind::Warning);
        EXPECT_EQ(messages.Calls[0].Buttons, MsgButtons::Ok);
        EXPECT_EQ(ProgressLabel()->text(), "Totalling");  // no walk began
        EXPECT_EQ(form.Result().LastIndex(), -1);
    }
}

TEST_F(MainWindowTest, DecimalsOnlyForUnitsOtherThanBytes) {
    EXPECT_FALSE(Group("decimalsGroup")->isEnabled());
    // The group starts disabled, so 1 comes first to turn it on; 3 keeps it on, 0 turns it off,
    // and 2 shows that it comes back.
    for (int unit : {1, 3, 0, 2}) {
        Group("displayGroup")->Button(unit)->click();
        EXPECT_EQ(Group("decimalsGroup")->isEnabled(), unit != 0) << unit;
    }
}

TEST_F(MainWindowTest, NumberFieldsTurnTypedLettersToCapitals) {
    for (QLineEdit* edit : {Edit("filterEdit"), Edit("clusterSizeEdit"), Edit("increaseEdit"),
                            Edit("decreaseEdit")}) {
        edit->clear();
        // The ä has a capital too but must stay as it is: the field raises plain letters only, and
        // digits, point, space and plus pass unchanged.
        for (QChar c : QStringLiteral("1.5 kb+Zä")) {
            // The key code is 0, so the field has only the event's text to go by.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &press);
        }
        EXPECT_EQ(edit->text(), QStringLiteral("1.5 KB+Zä"));
    }
}

TEST_F(MainWindowTest, CompareThresholdsFollowTheirCheckBoxes) {
    // Read while the field is enabled: it must lose this colour along with its check box and have
    // it back at the end.
    const QColor enabledBase = Edit("increaseEdit")->palette().color(QPalette::Base);
    // setChecked signals only a real change of state, so the test counts on the box starting out
    // checked.
    Check("includeIncreasesCheck")->setChecked(false);
    EXPECT_FALSE(Label("increaseLabel")->isEnabled());
    EXPECT_FALSE(Edit("increaseEdit")->isEnabled());
    EXPECT_NE(Edit("increaseEdit")->palette().color(QPalette::Base), enabledBase);
    EXPECT_TRUE(Edit("decreaseEdit")->isEnabled());    // the other pair is left alone
    Check("includeUnchangedCheck")->setChecked(true);  // runs the same handler
    EXPECT_FALSE(Edit("increaseEdit")->isEnabled());

    Check("includeDecreasesCheck")->setChecked(false);
    EXPECT_FALSE(Label("decreaseLabel")->isEnabled());
    EXPECT_FALSE(Edit("decreaseEdit")->isEnabled());
    Check("includeIncreasesCheck")->setChecked(true);
    Check("includeDecreasesCheck")->setChecked(true);
    EXPECT_TRUE(Edit("increaseEdit")->isEnabled());
    EXPECT_TRUE(Edit("decreaseEdit")->isEnabled());
    EXPECT_EQ(Edit("increaseEdit")->palette().color(QPalette::Base), enabledBase);
}

TEST_F(MainWindowTest, ColourFieldsTakeTheColourOnlyWhenConfirmed) {
    auto& colorScript = dialogs.Color;
    colorScript.Confirm(QColor(Qt::red));
    colorScript.Cancel();
    emit Colour("subDirColorEdit")->DoubleClicked();
    EXPECT_EQ(Colour("subDirColorEdit")->Color(), QColor(Qt::red));
    emit Colour("dirColorEdit")->DoubleClicked();
    EXPECT_EQ(Colour("dirColorEdit")->Color(), QColor(Qt::cyan));
    const auto& shown = colorScript.Answered;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Color, QColor(Qt::yellow));  // the dialog opens at the field's colour
    EXPECT_EQ(shown[1].Color, QColor(Qt::cyan));
    EXPECT_TRUE(shown[0].ShowHelpButton);
    EXPECT_EQ(shown[0].HelpContext, platform::help::kColorDialog);
    colorScript.Reset();

    // By keys: the field takes the focus from Tab, and Space or Enter opens the dialog.
    colorScript.Confirm(QColor(Qt::green));
    colorScript.Confirm(QColor(Qt::blue));
    EXPECT_TRUE(Colour("dirColorEdit")->focusPolicy() & Qt::TabFocus);
    for (const int key : {Qt::Key_Space, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(Colour("dirColorEdit"), &press);
    }
    EXPECT_EQ(Colour("dirColorEdit")->Color(), QColor(Qt::blue));
    EXPECT_EQ(colorScript.Answered.size(), 2u);
    colorScript.Reset();
}

TEST_F(MainWindowTest, PrintFontFollowsTheDirectoryFontUntilChosenApart) {
    auto& fontScript = dialogs.Font;
    QFont first(QStringLiteral("Liberation Serif"));
    first.setPixelSize(15);
    QFont second(QStringLiteral("Liberation Mono"));
    second.setPixelSize(12);
    fontScript.Confirm(first);
    fontScript.Confirm(second);
    fontScript.Cancel();

    auto same = [](const QFont& a, const QFont& b) {
        return a.family() == b.family() && a.pixelSize() == b.pixelSize() && a.bold() == b.bold();
    };
    Button("changeFontButton")->click();
    EXPECT_TRUE(same(Label("dirFontLabel")->font(), first));  // not made bold by the window's font
    EXPECT_TRUE(same(form.PrintSettings().Font, first));
    print::PrintSettings chosenApart = form.PrintSettings();
    chosenApart.FontOwn = true;  // as a print with a font chosen in the print options
    form.SetPrintSettings(chosenApart);
    Button("changeFontButton")->click();
    EXPECT_TRUE(same(Label("dirFontLabel")->font(), second));
    EXPECT_TRUE(same(form.PrintSettings().Font, first));
    Button("changeFontButton")->click();  // cancelled
    EXPECT_TRUE(same(Label("dirFontLabel")->font(), second));
    fontScript.Reset();

    // A font too large for the sample's box is shown smaller, never cut.
    QFont large(QStringLiteral("Liberation Sans"));
    large.setPointSize(24);
    fontScript.Confirm(large);
    Button("changeFontButton")->click();
    QLabel* sample = Label("dirFontLabel");
    const QFontMetrics shown(sample->font());
    EXPECT_LE(shown.horizontalAdvance(sample->text()), sample->contentsRect().width());
    EXPECT_LE(shown.height(), sample->contentsRect().height());
    EXPECT_EQ(sample->font().family(), large.family());
    fontScript.Reset();
}

TEST_F(MainWindowTest, F1ContextsOfTheWindowPagesAndValueFields) {
    const struct {
        QWidget* widget;
        int context;
    } cases[] = {
        {Button("startButton"), 10001},  {List(), 10001},
        {Group("sortGroup"), 10002},     {Find<QSpinBox>("threadsBox"), 10002},
        {Edit("filterEdit"), 10003},     {Edit("clusterSizeEdit"), 10004},
        {Button("detectButton"), 10004}, {Check("includeIncreasesCheck"), 10005},
        {Edit("increaseEdit"), 10003},   {Edit("decreaseEdit"), 10003},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::HelpContextOf(c.widget), c.context)
            << c.widget->metaObject()->className();
}

// F1 and the Help button open the manual on the desktop the window was given, at the
// window's section; nothing is shown elsewhere and no box comes.
TEST_F(MainWindowTest, HelpOpensOnTheDesktopTheWindowWasGiven) {
    services.Desktop.SetHelpFile(QStringLiteral("/nonexistent/QUILLMER.HLP"));
    std::vector<QUrl> viewed;
    services.Desktop.Viewer = [&viewed](platform::Desktop&, const QUrl& url) {
        viewed.push_back(url);
    };
    QShortcut* f1 = nullptr;
    for (QShortcut* s : form.findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
        if (s->key() == QKeySequence(QKeySequence::HelpContents)) f1 = s;
    ASSERT_TRUE(f1);
    emit f1->activated();
    Button("helpButton")->click();
    ASSERT_EQ(viewed.size(), 2u);
    for (const QUrl& url : viewed)
        EXPECT_EQ(url.fragment(), QString::number(platform::help::kMainWindow));
    EXPECT_TRUE(services.Desktop.Opened.empty());
    EXPECT_TRUE(messages.Calls.empty());
}

TEST_F(MainWindowTest, OnlyTheFirstPaintRunsTheCommandLineAndItsSwitchesEndWithIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // "-?" shows one box (there is no help file); "-Z" holds while the command line runs.
    form.SetCommandLine(
        command_run::ReadRunCommandLine({"-Z", "-?"}, platform::SystemRegional(), services.Probe),
        false);
    form.show();
    form.repaint();
    RunEvents();
    ASSERT_EQ(messages.Calls.size(), 1u);
    EXPECT_EQ(messages.Calls[0].Kind, MsgKind::Information);

    form.update();
    form.repaint();
    RunEvents();
    EXPECT_EQ(messages.Calls.size(), 1u);

    ASSERT_TRUE(form.SetDirectory(dir.path()));
    Button("startButton")->click();
    EXPECT_TRUE(ProgressCancel()->isEnabled());  // the run's -Z is over
    form.hide();
}

TEST_F(MainWindowTest, PickingADriveThatCannotBeReadKeepsTheOldOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString gone = dir.filePath(QStringLiteral("gone"));
    const QString drive = form.CurrentDrive();
    const QString directory = form.CurrentDirectory();
    // The present drive goes first and stays selected; index 1 is a path that was never created.
    form.SetDrives({drive, gone});
    ASSERT_EQ(Drives()->currentData().toString(), drive);

    Drives()->setCurrentIndex(1);  // the user's pick shows before the click handler runs
    // Setting the index from code does not emit activated, so the signal is sent by hand, after
    // the index has moved.
    emit Drives()->activated(1);
    ASSERT_EQ(messages.Calls.size(), 1u);
    EXPECT_EQ(messages.Calls[0].Text,
              QStringLiteral("Cannot Access Drive ") + gone + QLatin1Char('.'));
    EXPECT_EQ(messages.Calls[0].Kind, MsgKind::Error);
    EXPECT_EQ(Drives()->currentData().toString(), drive);
    EXPECT_EQ(form.CurrentDrive(), drive);
    EXPECT_EQ(form.CurrentDirectory(), directory);
    // The drive change is over: the user's next move of the list counts on the drive.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(form.SetDirectory(elsewhere.path()));
    EXPECT_TRUE(form.DriveVisited(form.CurrentDrive()));
}

TEST_F(MainWindowTest, StartWalksTheDirectoryShownThroughTheProgressDialog) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("b/deep")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a")));
    WriteFile(dir.filePath(QStringLiteral("top")), 10);
    // With 4K clusters sizes round up: 10 bytes take 4096, 4097 bytes take 8192, and 1 byte takes
    // 4096. With 4096 for each of the three subdirectory entries, the total expected below is
    // 28672.
    WriteFile(dir.filePath(QStringLiteral("b/one")), 4097);
    WriteFile(dir.filePath(QStringLiteral("b/deep/two")), 1);
    // -Z stays in force for the click on Start, which is why Cancel is expected to be disabled
    // afterwards.
    RunCommandLine({"-Z"});
    ASSERT_TRUE(form.SetDirectory(dir.path()));
    Edit("clusterSizeEdit")->setText(QStringLiteral("4K"));
    // By name a would come before b, so the order checked at the end shows that this choice was
    // used.
    Group("sortGroup")->SetItemIndex(1);

    // click returns only when the walk is over and the dialog is hidden again, so the result can
    // be checked straight away.
    Button("startButton")->click();

    EXPECT_TRUE(messages.Calls.empty());
    EXPECT_FALSE(form.Result().Filter().CompareMode);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_FALSE(ProgressCancel()->isEnabled());
    EXPECT_TRUE(ProgressLabel()->text().isEmpty());
    EXPECT_EQ(form.Result().Header().ResultPath, QFile::encodeName(dir.path()).toStdString() + "/");
    // Four records, 0 to 3: the directory itself, a, b and deep. This is an ASSERT because the
    // records are read by index next.
    ASSERT_EQ(form.Result().LastIndex(), 3);
    // Own: "top" 4096 and two subdirectory entries; b: 8192 and "deep"; deep: 4096.
    EXPECT_EQ(form.Result().Record(0).TotalSize,
              tally::SizeValue::Narrow(4096 * 3 + 8192 + 4096 + 4096));
    // Record 0 covers the whole tree: top, one and two are counted, the subdirectories are not.
    EXPECT_EQ(form.Result().Record(0).TotalFiles, 3);
    // Sorted by size: b before a.
    EXPECT_EQ(form.Result().Record(1).Name.View(), "b");
    EXPECT_EQ(form.Result().Record(2).Name.View(), "a");
}

TEST_F(MainWindowTest, TabGoesAlongTheButtonRow) {
    const std::vector<const char*> row = {"startButton", "openButton", "setupButton",
                                          "aboutButton", "helpButton", "exitButton"};
    QWidget* at = Button(row[0]);
    for (std::size_t k = 1; k < row.size(); ++k) {
        const char* next = row[k];
        // Moves on at least once before testing, or it would stay on the button it started from.
        // The focus chain also holds widgets that take no focus, and these are passed over.
        do {
            at = at->nextInFocusChain();
        } while (at->focusPolicy() == Qt::NoFocus);
        EXPECT_EQ(at, Button(next)) << next;
    }
}

TEST_F(MainWindowTest, TheDirectoryListShowsWhenItHasTheFocus) {
    form.show();
    QApplication::setActiveWindow(&form);
    List()->setFocus();
    const QList<QFocusFrame*> frames = form.findChildren<QFocusFrame*>();
    // The one frame is attached to the list and detached again, not made anew, so the same pointer
    // serves for both checks.
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0]->widget(), List());
    Button("startButton")->setFocus();
    EXPECT_EQ(frames[0]->widget(), nullptr);  // Start alone looks focused
}

TEST_F(MainWindowTest, ACancelPressedWhileTheWalkEndsShowsNoResult) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
    RunCommandLine({"-V" + dir.filePath("shown.QMF")});  // a result shown would be saved here
    ASSERT_TRUE(form.SetDirectory(dir.path()));
    // Cancel is clicked while the result is sorted, when the walk lets no events through.
    struct ClickCancelOnSorting : QObject {
        QPushButton* Cancel;
        bool eventFilter(QObject* label, QEvent* event) override {
            // The click goes through a zero timer so that it is not made inside the paint event;
            // it waits until events are next run, which is after sorting has begun. The cast holds
            // because the filter is installed on the progress label alone.
            if (event->type() == QEvent::Paint &&
                static_cast<QLabel*>(label)->text() == QLatin1String("Sorting"))
                QTimer::singleShot(0, Cancel, [this] { Cancel->click(); });
            // The event is only watched, so the label still paints itself.
            return false;
        }
    } clicker;
    clicker.Cancel = ProgressCancel();
    ProgressLabel()->installEventFilter(&clicker);
    Button("startButton")->click();
    ProgressLabel()->removeEventFilter(&clicker);
    // A cancel this late must still count: no file is saved and no box appears.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("shown.QMF")));
    EXPECT_TRUE(messages.Calls.empty());
}

TEST(ProgressCaption, LongPathsLoseTheirMiddleAndKeepTheLabelWidth) {
    QLabel label;
    label.resize(200, 20);
    const bool cancel = false;
    app::ProgressLabel caption(&label, cancel);
    // The 300 letters are far wider than the label's 200 pixels, so the middle has to go, while
    // the start and the last directory must stay readable.
    const std::string path = "Totalling /home/user/" + std::string(300, 'x') + "/last part/";
    caption.SetCaption(path);
    caption.RepaintNow();
    const QString shown = label.text();
    EXPECT_TRUE(shown.startsWith("Totalling /ho")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("last part/")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.width());
    caption.SetCaption("Sorting");
    caption.RepaintNow();
    EXPECT_EQ(label.text(), "Sorting");  // what fits is left whole
}

// A caption's path is shown escaped, as the results list shows names.
TEST(ProgressCaption, PathsAreShownSoThatNoneReadsAsAnother) {
    QLabel label;
    label.resize(500, 20);
    const bool cancel = false;
    app::ProgressLabel caption(&label, cancel);
    caption.SetCaption(
        "Totalling /srv/rtl\u202e"
        "evil/new\nline/caf\xe9/");
    caption.RepaintNow();
    EXPECT_EQ(label.text().toStdString(), "Totalling /srv/rtl\\u202eevil/new\\x0aline/caf\\xe9/");
}

// Walks as the walk of this process does, and notes how many scan threads each was asked for.
class ThreadsAsked : public tally::TreeScanner {
public:
    tally::Outcome ScanTree(platform::MessageResponder& boxes, platform::ProbeSession& probe,
                            tally::DirectoryResult& r, const std::string& path,
                            tally::Counting counting, tally::WalkProgress& progress,
                            int scanThreads, const tally::ExcludeRules* excludes) override {
        asked.push_back(scanThreads);
        return tally::ScanTree(boxes, probe, r, path, counting, progress, 0, excludes);
    }
    std::vector<int> asked;
};

// The scan threads chosen are kept for the next start and asked of every walk the window
// starts; the command line's --threads is asked of its run's walks and shown, not kept.
TEST(MainWindowScanThreads, ChosenKeptAndAskedOfTheWalkAndTheCommandLineWinsForItsRun) {
    struct ForgetChoice {
        ~ForgetChoice() { app::SaveScanThreads(tally::kScanThreadsByWaiting); }
    } forget;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ThreadsAsked scanner;
    const auto start = [&](app_testing::MainWindowUnderTest& w) {
        ASSERT_TRUE(w.form.SetDirectory(dir.path()));
        w.Button("startButton")->click();
        ASSERT_EQ(w.form.Result().LastIndex(), 0);
    };
    {
        app_testing::MainWindowUnderTest first;
        first.progress.UseScanner(&scanner);
        auto* box = first.Find<QSpinBox>("threadsBox");
        EXPECT_EQ(box->text(), "Automatic");
        start(first);
        box->setValue(8);  // as the user chooses it
        start(first);
    }
    EXPECT_EQ(scanner.asked, (std::vector<int>{tally::kScanThreadsByWaiting, 8}));
    scanner.asked.clear();
    {
        app_testing::MainWindowUnderTest next;
        next.progress.UseScanner(&scanner);
        EXPECT_EQ(next.Find<QSpinBox>("threadsBox")->value(), 8);
        start(next);
        next.RunCommandLine({"-Z", "--threads=2", dir.path()});
        EXPECT_EQ(next.Find<QSpinBox>("threadsBox")->value(), 2);
        next.Find<QSpinBox>("threadsBox")->stepDown();  // the user again
        start(next);
    }
    EXPECT_EQ(scanner.asked, (std::vector<int>{8, 2, 1}));
    EXPECT_EQ(app::SavedScanThreads(), 1);
    scanner.asked.clear();
    // A command line's walk without --threads takes the box's; the comparison with the
    // disk walks with the command line's.
    const QString saved = dir.filePath(QStringLiteral("saved.qmf"));
    {
        app_testing::MainWindowUnderTest last;
        last.progress.UseScanner(&scanner);
        last.RunCommandLine({"-Z", "-V" + saved, dir.path()});
        app_testing::MainWindowUnderTest comparing;
        comparing.progress.UseScanner(&scanner);
        comparing.RunCommandLine({"-Z", "--threads=0", "-C" + saved});
        EXPECT_TRUE(comparing.form.Result().Filter().CompareMode);
    }
    EXPECT_EQ(scanner.asked, (std::vector<int>{1, 0}));
    EXPECT_EQ(app::SavedScanThreads(), 1);
}

// Every Alt+letter of the main window reaches one control: on its own page or the window's.
TEST_F(MainWindowTest, NoAcceleratorIsUsedTwiceAndEveryFieldIsNamed) {
    // The clashes are joined into one string so that a failure prints them all; an empty string
    // means there are none.
    EXPECT_EQ(testing_support::MnemonicClashes(form).join(" | ").toStdString(), "");
    EXPECT_EQ(testing_support::UnnamedFields(form).toStdString(), "");
}

}  // namespace
