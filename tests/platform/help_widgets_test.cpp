// The help call and help contexts: which file opens at which context, the manual when no
// help file is beside the program, and the box when there is neither.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "../testing/recording_desktop.h"
#include "../testing/scripted_messages.h"
#include "platform/help.h"
#include "platform/manual.h"
#include "platform/name_text.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/qt_message_responder.h"

namespace {

// Leaves an empty file at path, cutting an existing one to nothing. A failed ASSERT here returns
// from this helper alone; the calling test records the failure but runs on.
void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Starts with neither a help file nor a manual on disk; a test creates the ones it wants found.
// ShowHelp then reaches the desktop's two callbacks, which record the URL instead of opening
// anything, so opened and viewed tell which way the help went.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Sets the path alone. The directory is still empty, so this file counts as missing until
        // a test touches it.
        desktop.SetHelpFile(dir.filePath(QStringLiteral("QUILLMER.HLP")));
        desktop.Opener = [this](const QUrl& url) {
            opened.push_back(url);
            // The cast gives null when no modal widget is up or it is no message box, and the
            // pointer is stored as a bool: null becomes false.
            boxInFront.push_back(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
            // False stands for a browser that could not be started, which sends the manual to the
            // help window.
            return browserWorks;
        };
        desktop.SetManual(dir.filePath(QStringLiteral("manual.html")));  // made by a test
        desktop.Viewer = [this](platform::Desktop&, const QUrl& url) { viewed.push_back(url); };
    }
    // The preference is set through a free function and not kept in the fixture, so without this
    // reset it would carry over into later tests of the same process.
    void TearDown() override { platform::SetManualInBrowser(false); }

    QTemporaryDir dir;
    testing_support::RecordingDesktop desktop;
    bool browserWorks = true;
    std::vector<QUrl> opened;      // by the desktop's opener
    std::vector<bool> boxInFront;  // a message box was the modal window as each was opened
    std::vector<QUrl> viewed;      // in the help window
    testing_support::ScriptedMessages messages;
};

TEST_F(HelpTest, NoHelpFileAndNoManualGiveAnInformationBox) {
    platform::ShowHelp(desktop, messages, 10001);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(viewed.empty());
    ASSERT_EQ(messages.Calls.size(), 1u);
    EXPECT_EQ(messages.Calls[0].Kind, platform::MsgKind::Information);
    // The text names the path that was set, the .HLP one, although an HTML help file or the manual
    // would have served as well.
    EXPECT_EQ(messages.Calls[0].Text,
              QStringLiteral("The help file %1 was not found.").arg(desktop.HelpFile()));
}

TEST_F(HelpTest, HtmlHelpOpensAtTheContext) {
    // Both endings are present, so the check on opened[0] also settles that .html is taken before
    // .htm.
    Touch(dir.filePath(QStringLiteral("QUILLMER.htm")));
    Touch(dir.filePath(QStringLiteral("QUILLMER.html")));
    platform::ShowHelp(desktop, messages, 10003);
    // Context 0 means no particular topic: the file opens without a fragment, where 10003 gives
    // #10003.
    platform::ShowHelp(desktop, messages, 0);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].fragment(), QStringLiteral("10003"));
    EXPECT_EQ(opened[0].toLocalFile(), dir.filePath(QStringLiteral("QUILLMER.html")));
    EXPECT_TRUE(opened[1].fragment().isEmpty());
    EXPECT_TRUE(messages.Calls.empty());
}

TEST_F(HelpTest, TheHelpFileItselfComesFirst) {
    Touch(dir.filePath(QStringLiteral("QUILLMER.html")));
    Touch(dir.filePath(QStringLiteral("QUILLMER.HLP")));
    platform::ShowHelp(desktop, messages, 10005);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile(), dir.filePath(QStringLiteral("QUILLMER.HLP")));
}

TEST_F(HelpTest, ManualOpensAtTheContextInTheHelpWindowOrThePreferredBrowser) {
    const QString manual = dir.filePath(QStringLiteral("manual.html"));
    Touch(manual);
    platform::ShowHelp(desktop, messages, 10006);
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(viewed[0].toLocalFile(), manual);
    EXPECT_EQ(viewed[0].fragment(), QStringLiteral("10006"));
    EXPECT_TRUE(opened.empty());

    platform::SetManualInBrowser(true);
    EXPECT_TRUE(platform::ManualInBrowser());
    platform::ShowHelp(desktop, messages, 10011);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile(), manual);
    EXPECT_EQ(opened[0].fragment(), QStringLiteral("10011"));
    // No browser: the help window after all.
    browserWorks = false;
    platform::ShowHelp(desktop, messages, 10012);
    ASSERT_EQ(viewed.size(), 2u);
    EXPECT_EQ(viewed[1].fragment(), QStringLiteral("10012"));
    EXPECT_TRUE(messages.Calls.empty());
}

TEST_F(HelpTest, AHelpFileBesideTheProgramWinsOverTheManual) {
    Touch(dir.filePath(QStringLiteral("manual.html")));
    Touch(dir.filePath(QStringLiteral("QUILLMER.html")));
    // The browser preference is off here, so a manual would have gone to viewed; the help file
    // goes to the desktop's opener regardless.
    platform::ShowHelp(desktop, messages, 10002);
    EXPECT_TRUE(viewed.empty());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile(), dir.filePath(QStringLiteral("QUILLMER.html")));
}

// The lookup climbs from a widget through its parents to the first context set: field has its own
// 10003, plain takes 10002 from its page, and outside takes 10001 from the window. With none on
// the way the result is 0.
TEST(HelpContext, FieldThenPageThenWindow) {
    QWidget window;
    platform::SetHelpContext(&window, 10001);
    auto* tabs = new QTabWidget(&window);
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    platform::SetHelpContext(page1, 10002);
    platform::SetHelpContext(page2, 10004);
    tabs->addTab(page1, QStringLiteral("Options 1"));
    tabs->addTab(page2, QStringLiteral("Options 2"));
    auto* field = new QLineEdit(page1);
    auto* plain = new QLineEdit(page1);
    platform::SetHelpContext(field, 10003);
    auto* outside = new QLineEdit(&window);

    EXPECT_EQ(platform::HelpContextOf(field), 10003);
    EXPECT_EQ(platform::HelpContextOf(plain), 10002);
    EXPECT_EQ(platform::HelpContextOf(outside), 10001);
    // The tab bar is not a child of either page, so the answer depends on the page in front: 10004
    // after this switch, where page1 would give 10002.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(platform::HelpContextOf(tabs->tabBar()), 10004);  // the tab bar: its current page
    QWidget orphan;
    EXPECT_EQ(platform::HelpContextOf(&orphan), 0);
}

// Clicks buttons in the message boxes that open, one per box, in order; left holds the
// clicks not yet made.
using Clicks = std::shared_ptr<std::deque<QMessageBox::StandardButton>>;
// Works from zero timers because the box blocks its caller: they fire in the box's own event loop.
// As long as no visible message box is up it tries again, up to polls more times, then gives up
// with the remaining clicks still in left.
void ClickInBoxes(Clicks left, int polls = 1000) {
    QTimer::singleShot(0, [left, polls] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (polls > 0) ClickInBoxes(left, polls - 1);
            return;
        }
        const auto button = left->front();
        left->pop_front();
        box->button(button)->click();
        // Looks again only after the click has been handled, with a fresh count of polls. The next
        // button may go to the same box, if Help left it open, or to a later one.
        if (!left->empty()) ClickInBoxes(left);
    });
}
// Must be called before the box is opened, since opening it blocks. Give at least one button: the
// first visible box takes the front of the list unchecked. The result may be dropped, as the
// pending timer shares ownership of the list.
Clicks Click(std::initializer_list<QMessageBox::StandardButton> buttons) {
    auto left = std::make_shared<std::deque<QMessageBox::StandardButton>>(buttons);
    ClickInBoxes(left);
    return left;
}

TEST_F(HelpTest, QtBoxesAnswerWithTheButtonPressedAndStayOpenForHelp) {
    Touch(dir.filePath(QStringLiteral("QUILLMER.html")));
    platform::QtMessageResponder boxes(desktop);
    const platform::MessageBoxCall question{
        platform::MsgKind::Confirmation, platform::MsgButtons::YesNo, QStringLiteral("Again?"), 0};
    Click({QMessageBox::Yes});
    EXPECT_EQ(boxes.Answer(question), platform::MsgAnswer::Yes);
    Click({QMessageBox::No});
    EXPECT_EQ(boxes.Answer(question), platform::MsgAnswer::No);
    const auto left = Click({QMessageBox::Help, QMessageBox::Ok});
    EXPECT_EQ(boxes.Answer({platform::MsgKind::Information, platform::MsgButtons::OkHelp,
                            QStringLiteral("Read on"), 10020}),
              platform::MsgAnswer::Ok);
    EXPECT_TRUE(left->empty());  // Help did not end the box: Ok was pressed in it afterwards
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].fragment(), QStringLiteral("10020"));
    // The help came while the box was still up, so that it opens over it.
    EXPECT_TRUE(boxInFront[0]);
}

// A path in a box's text is shown as the windows show paths: a mark that turns text round, an
// unseen character or a stray byte escaped; the box's own line breaks stay.
TEST_F(HelpTest, QtBoxesShowThePathsInThemEscaped) {
    platform::QtMessageResponder boxes(desktop);
    QString shown;
    // Held in a std::function so that it can call itself by name. The timer takes polls by value,
    // because that parameter is gone when it fires; the rest are locals of the test, which Answer
    // keeps alive while it blocks.
    std::function<void(int)> read = [&](int polls) {
        QTimer::singleShot(0, [&, polls] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                if (polls > 0) read(polls - 1);
                return;
            }
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        });
    };
    read(1000);
    const QString text = platform::NameText(
        "Cannot read the directory /srv/rtl\u202e"
        "evil/caf\xe9/zw\xe2\x80\x8b/.\nPermission denied.");
    EXPECT_EQ(boxes.Answer({platform::MsgKind::Error, platform::MsgButtons::Ok, text, 0}),
              platform::MsgAnswer::Ok);
    EXPECT_EQ(shown.toStdString(),
              "Cannot read the directory /srv/rtl\\u202eevil/caf\\xe9/zw\\u200b/.\n"
              "Permission denied.");
}

}  // namespace
