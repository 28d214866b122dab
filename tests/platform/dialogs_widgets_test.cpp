// The dialog wrappers: system filters in Qt's form, scripted answers, font sizes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include "../testing/recording_desktop.h"
#include "../testing/scripted_dialogs.h"
#include "../testing/scripted_messages.h"
#include "platform/widgets/color_dialog.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/font_dialog.h"
#include "platform/widgets/glyph_icon.h"
#include "platform/widgets/printer_setup_dialog.h"
#include "platform/widgets/return_presses_buttons.h"
#include "platform/widgets/shown_dialogs.h"

namespace {

// The system form alternates descriptions and masks, split by '|'. In the Qt form the mask stands
// in parentheses after the description, with ';' turned into a space, and replaces a mask already
// shown there: "All files (*.*)|*" gives "All files (*)". A description with no mask after it
// gives no filter.
TEST(FileDialogs, SystemFiltersBecomeQtNameFilters) {
    const struct {
        const char* system;
        QStringList qt;
    } cases[] = {
        {"Directory Files (*.QMF)|*.QMF", {"Directory Files (*.QMF)"}},
        {"Text|*.txt;*.log|All files (*.*)|*", {"Text (*.txt *.log)", "All files (*)"}},
        {"", {}},
        {"Dangling description", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::QtNameFilters(QString::fromLatin1(c.system)), c.qt) << c.system;
}

// Each Answer takes the next scripted reply for that kind of dialog and records the dialog as it
// stood at that call. One dialog object is reused with a new title, so finding both titles later
// shows that the record holds copies.
TEST(ScriptedDialogs, AnswersInOrderAndRecordsTheProperties) {
    testing_support::ScriptedDialogs dialogs;
    dialogs.Open.Confirm(QStringLiteral("/tmp/first.QMF"));
    dialogs.Open.Cancel();
    platform::OpenDialog dialog;
    dialog.Title = QStringLiteral("Open 1st Directory Record");

    EXPECT_TRUE(dialogs.Answer(dialog, nullptr));
    EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/first.QMF"));
    dialog.Title = QStringLiteral("Open 2nd Directory Record");
    EXPECT_FALSE(dialogs.Answer(dialog, nullptr));
    EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/first.QMF"));  // a cancel keeps the old name
    // With no answer left: cancelled at once rather than waiting for a user.
    EXPECT_FALSE(dialogs.Answer(dialog, nullptr));

    const auto& answered = dialogs.Open.Answered;
    // Three, not two: the request that found no reply left is recorded as well.
    ASSERT_EQ(answered.size(), 3u);
    EXPECT_EQ(answered[0].Title, QStringLiteral("Open 1st Directory Record"));
    EXPECT_EQ(answered[1].Title, QStringLiteral("Open 2nd Directory Record"));
    // The script of one kind of dialog does not answer another kind.
    dialogs.Open.Confirm(QStringLiteral("/tmp/x.QMF"));
    // The reply just queued for Open must stay unused: the save request is cancelled and recorded
    // in its own list, and the Open list stays at three, since queuing a reply records nothing.
    platform::SaveDialog save;
    EXPECT_FALSE(dialogs.Answer(save, nullptr));
    EXPECT_EQ(dialogs.Save.Answered.size(), 1u);
    EXPECT_EQ(dialogs.Open.Answered.size(), 3u);
}

// A cancelled dialog must hand back the properties it came with, so the file name and the colour
// are set beforehand and compared afterwards.
TEST(ShownDialogs, OffscreenEveryDialogIsCancelledUnseen) {
    testing_support::RecordingDesktop desktop;
    testing_support::ScriptedMessages messages;
    platform::ShownDialogs shown(desktop, messages);
    platform::OpenDialog open;
    open.FileName = QStringLiteral("/tmp/kept.QMF");
    platform::ColorDialog color;
    color.Color = Qt::cyan;
    platform::FontDialog font;
    EXPECT_FALSE(shown.Answer(open, nullptr));
    EXPECT_FALSE(shown.Answer(color, nullptr));
    EXPECT_FALSE(shown.Answer(font, nullptr));
    EXPECT_EQ(open.FileName, QStringLiteral("/tmp/kept.QMF"));
    EXPECT_EQ(color.Color, QColor(Qt::cyan));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ScriptedDialogs, ColorIsKeptUnlessConfirmed) {
    testing_support::ScriptedDialogs dialogs;
    platform::ColorDialog dialog;
    dialog.Color = Qt::cyan;
    dialogs.Color.Cancel();
    EXPECT_FALSE(dialogs.Answer(dialog, nullptr));
    EXPECT_EQ(dialog.Color, QColor(Qt::cyan));
    dialogs.Color.Confirm(QColor(Qt::red));
    EXPECT_TRUE(dialogs.Answer(dialog, nullptr));
    EXPECT_EQ(dialog.Color, QColor(Qt::red));
}

TEST(FontDialog, ChosenFontIsPixelSizedWithinTheLimits) {
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    // A point is 1/72 inch. At 96 dots per inch, 12 points are 16 pixels; 40 points are held to 30
    // and give 40 pixels; 2 points are raised to 4, which is 5.33 pixels, and give 5. The limits
    // count in points, not in pixels.
    auto pixels = [dpi](double points) { return int(std::lround(points * dpi / 72.0)); };
    testing_support::ScriptedDialogs dialogs;
    platform::FontDialog dialog;
    dialog.MinFontSize = 4;
    dialog.MaxFontSize = 30;
    const struct {
        double points;
        int expectedPixels;
    } cases[] = {{12, pixels(12)}, {40, pixels(30)}, {2, pixels(4)}};
    for (const auto& c : cases) {
        QFont chosen(QStringLiteral("Liberation Serif"));
        chosen.setPointSizeF(c.points);
        chosen.setItalic(true);
        dialogs.Font.Confirm(chosen);
        ASSERT_TRUE(dialogs.Answer(dialog, nullptr));
        // The script confirms a font sized in points, for which Qt reports a pixel size of -1, so
        // a match here shows that the size was converted.
        EXPECT_EQ(dialog.Font.pixelSize(), c.expectedPixels) << c.points;
        EXPECT_EQ(dialog.Font.family(), QStringLiteral("Liberation Serif"));
        EXPECT_TRUE(dialog.Font.italic());
    }
}

}  // namespace

// A '/' or control character inside the title becomes '_', but a '/' that begins the path or ends
// the title is dropped: "/home/me/My Files" gives "home_me_My Files". Leading dots go too, so the
// file is not a hidden one, and a title with nothing in it falls back to "Quillmere".
TEST(PrinterSetupDialog, FileNamesFromTitlesHoldNoPathAndNoControlCharacters) {
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"Quillmere - /usr", "Quillmere - usr"},
        {"Quillmere - /home/me/My Files", "Quillmere - home_me_My Files"},
        {"Quillmere - /", "Quillmere"},
        {"Report\tof\nMonday", "Report_of_Monday"},
        {"..hidden/", "hidden"},
        {"", "Quillmere"},
        {"Plain title", "Plain title"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::FileNameFromTitle(QString::fromUtf8(c.title)),
                  QString::fromUtf8(c.name))
            << c.title;
    }
}

TEST(GlyphIcon, SharpAtTwiceThePixelsWhereQtHasNoArtForIt) {
    for (const QStyle::StandardPixmap glyph : {QStyle::SP_ComputerIcon, QStyle::SP_DriveHDIcon}) {
        const QIcon icon = platform::GlyphIcon("no-such-theme-icon", glyph);
        const QPixmap twice = icon.pixmap(QSize(16, 16), 2.0);
        EXPECT_EQ(twice.size(), QSize(32, 32)) << glyph;  // drawn for the ratio, not enlarged
        EXPECT_EQ(twice.devicePixelRatio(), 2.0);
        // At the ratio Qt's art was made for, it is Qt's art.
        const QImage once = icon.pixmap(QSize(16, 16), 1.0).toImage();
        const QImage standard =
            QApplication::style()->standardIcon(glyph).pixmap(QSize(16, 16), 1.0).toImage();
        // QImage's comparison also looks at the format, so both are brought to one format and the
        // pixels decide.
        EXPECT_EQ(once.convertToFormat(QImage::Format_ARGB32),
                  standard.convertToFormat(QImage::Format_ARGB32))
            << glyph;
    }
}

namespace {

// Return and Enter press a focused button outside a dialog's default handling, as Space does.
TEST(ReturnPressesButtons, TheFocusedButtonIsPressed) {
    QObject owner;
    platform::InstallReturnPressesButtons(&owner);
    QWidget window;
    auto* start = new QPushButton(QStringLiteral("Start"), &window);
    auto* other = new QPushButton(QStringLiteral("Other"), &window);
    other->move(0, 40);
    int starts = 0, others = 0;
    QObject::connect(start, &QPushButton::clicked, [&] { ++starts; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++others; });
    window.show();
    // Qt gives keyboard focus only inside the active window, so this comes along with setFocus.
    QApplication::setActiveWindow(&window);
    start->setFocus();
    // animateClick shows the button pressed for a moment, then clicks.
    auto pressAndWait = [&](int key, Qt::KeyboardModifiers modifiers, int expected) {
        // The click does not come within sendEvent, so the loop below keeps events running until
        // the count is reached or two seconds have passed.
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(start, &press);
        QElapsedTimer waited;
        waited.start();
        while (starts < expected && waited.elapsed() < 2000) QApplication::processEvents();
    };
    // The last argument is the running total of clicks, not the clicks of this press.
    pressAndWait(Qt::Key_Return, Qt::NoModifier, 1);
    pressAndWait(Qt::Key_Enter, Qt::KeypadModifier, 2);
    // The wait ends without a failure when its time runs out, so a missing click shows up only
    // here.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(others, 0);
}

}  // namespace
