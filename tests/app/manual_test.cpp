// The manual built into the program: every help context opens its own section in the help
// window, every link and picture of the manual resolves, and a browser gets a copy on disk.
#include "platform/manual.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <algorithm>
#include <map>

#include "../testing/find_child.h"
#include "../testing/mnemonics.h"
#include "../testing/recording_desktop.h"
#include "../testing/scripted_messages.h"
#include "platform/help.h"
#include "platform/help_contexts.h"
#include "platform/widgets/help_window.h"

namespace {

namespace help = platform::help;

// Every anchor name of the manual as the help window reads it.
QSet<QString> Anchors(const QTextDocument& document) {
    // Anchor names sit on the character format of a text fragment, so the walk goes block by block
    // and fragment by fragment. One fragment can carry several names, and a name repeated over
    // neighbouring fragments is kept once because the result is a set.
    QSet<QString> names;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            for (const QString& name : it.fragment().charFormat().anchorNames()) names << name;
        }
    }
    return names;
}

QString ManualText() {
    QFile file(platform::NoDesktop().Manual());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no manual among the resources";
    return QString::fromUtf8(file.readAll());
}

class ManualTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.SetHelpFile(QStringLiteral("/nonexistent/QUILLMER.HLP"));
        desktop.Viewer = [this](platform::Desktop&, const QUrl& url) { window.ShowAt(url); };
        window.resize(1000, 700);
    }

    testing_support::RecordingDesktop desktop;
    platform::HelpWindow window{desktop};
    testing_support::ScriptedMessages messages;
};

TEST_F(ManualTest, EveryHelpContextOpensItsOwnSection) {
    const int contexts[] = {help::kMainWindow,   help::kOptions1,     help::kValueFields,
                            help::kOptions2,     help::kCompare,      help::kResultsWindow,
                            help::kFontDialog,   help::kColorDialog,  help::kOpenDialog,
                            help::kSaveDialog,   help::kPrintOptions, help::kGraphValues,
                            help::kExplorerLink, help::kSetup};
    auto* browser = testing_support::Child<QTextBrowser>(window, "helpBrowser");
    ASSERT_TRUE(browser);
    std::map<int, int> contextAt;  // scroll position -> context shown there
    for (const int context : contexts) {
        platform::ShowHelp(desktop, messages, context);
        const QString anchor = QString::number(context);
        EXPECT_EQ(window.Source().fragment(), anchor);
        EXPECT_TRUE(Anchors(*browser->document()).contains(anchor)) << context;
        const int at = browser->verticalScrollBar()->value();
        EXPECT_TRUE(contextAt.emplace(at, context).second)
            << context << " opens where " << contextAt[at] << " does";
    }
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(messages.Calls.empty());
}

TEST_F(ManualTest, GoesBackAndForwardAndFindsTextInThePage) {
    platform::ShowHelp(desktop, messages, help::kMainWindow);
    platform::ShowHelp(desktop, messages, help::kPrintOptions);
    auto* back = testing_support::Child<QToolButton>(window, "backButton");
    auto* forward = testing_support::Child<QToolButton>(window, "forwardButton");
    auto* contents = testing_support::Child<QToolButton>(window, "contentsButton");
    auto* find = testing_support::Child<QLineEdit>(window, "findEdit");
    auto* next = testing_support::Child<QToolButton>(window, "findNextButton");
    auto* status = testing_support::Child<QLabel>(window, "findStatus");
    auto* browser = testing_support::Child<QTextBrowser>(window, "helpBrowser");
    ASSERT_TRUE(back && forward && contents && find && next && status && browser);
    ASSERT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(window.Source().fragment(), QStringLiteral("10001"));
    ASSERT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(window.Source().fragment(), QStringLiteral("10011"));
    contents->click();
    EXPECT_EQ(window.Source().fragment(), QStringLiteral("contents"));

    find->setText(QStringLiteral("cluster size"));
    next->click();
    EXPECT_EQ(browser->textCursor().selectedText().toLower(), QStringLiteral("cluster size"));
    EXPECT_TRUE(status->text().isEmpty());
    find->setText(QStringLiteral("no such words in the manual"));
    next->click();
    EXPECT_EQ(status->text(), QStringLiteral("Not found"));
}

// Delivers the key straight to the widget and returns once it is handled. sendEvent does not take
// ownership, so the event can live on the stack.
void Press(QWidget& widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

// A link followed by keys from the contents (found with Find, opened with Enter; Tab leaves
// the page instead of going through its links), Back to the contents, Forward to the linked
// section again (not to the contents row that held the link); Find goes on from the place
// the reader has scrolled to.
TEST_F(ManualTest, ForwardReturnsToTheLinkedSectionAndFindStartsWhereTheReaderIs) {
    platform::ShowHelp(desktop, messages, 0);
    auto* browser = testing_support::Child<QTextBrowser>(window, "helpBrowser");
    auto* back = testing_support::Child<QToolButton>(window, "backButton");
    auto* forward = testing_support::Child<QToolButton>(window, "forwardButton");
    auto* contents = testing_support::Child<QToolButton>(window, "contentsButton");
    ASSERT_TRUE(browser && back && forward && contents);
    auto* find = testing_support::Child<QLineEdit>(window, "findEdit");
    auto* next = testing_support::Child<QToolButton>(window, "findNextButton");
    ASSERT_TRUE(find && next);
    contents->click();
    // Tab leaves the page at once; a link found with Find opens with Enter in the page.
    window.show();
    QApplication::setActiveWindow(&window);
    browser->setFocus();
    Press(*browser, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), browser);
    find->setText(QStringLiteral("Printer Options"));
    next->click();
    browser->setFocus();
    Press(*browser, Qt::Key_Return);
    const QString section = window.Source().fragment();
    const int sectionAt = browser->verticalScrollBar()->value();
    ASSERT_NE(section, QStringLiteral("contents"));
    back->click();
    EXPECT_EQ(window.Source().fragment(), QStringLiteral("contents"));
    forward->click();
    EXPECT_EQ(window.Source().fragment(), section);
    EXPECT_EQ(browser->verticalScrollBar()->value(), sectionAt);

    QScrollBar* bar = browser->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int readingAt = bar->value();
    find->setText(QStringLiteral("the"));
    next->click();
    // Found below the top of the view as it was, not back near the start.
    // (The first line in view may be cut at the top.)
    EXPECT_GE(bar->value() + browser->cursorRect().bottom(), readingAt);
    EXPECT_LT(bar->value() + browser->cursorRect().top(), readingAt + browser->height());
}

// In a help window narrower than a picture the picture takes the page's width (its own
// proportions kept); where there is room it keeps its own size. Every picture has a sharp
// NAME@2x.png beside it for dense screens.
TEST_F(ManualTest, PicturesNeverRunPastThePage) {
    platform::ShowHelp(desktop, messages, help::kResultsWindow);
    auto* browser = testing_support::Child<QTextBrowser>(window, "helpBrowser");
    ASSERT_TRUE(browser);
    auto widths = [&] {
        std::vector<qreal> found;
        for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
            for (auto part = b.begin(); !part.atEnd(); ++part) {
                const QTextImageFormat picture = part.fragment().charFormat().toImageFormat();
                if (!picture.isValid()) continue;
                found.push_back(picture.hasProperty(QTextFormat::ImageWidth) ? picture.width()
                                                                             : -1);
                const QString name = QFileInfo(picture.name()).completeBaseName();
                EXPECT_TRUE(QFile::exists(QStringLiteral(":/manual/images/%1@2x.png").arg(name)))
                    << name.toStdString();
            }
        return found;
    };
    window.resize(1300, 700);
    const std::vector<qreal> wide = widths();
    ASSERT_FALSE(wide.empty());
    EXPECT_TRUE(std::all_of(wide.begin(), wide.end(), [](qreal w) { return w < 0; }));
    window.resize(500, 700);
    const int room = browser->viewport()->width();
    const std::vector<qreal> narrow = widths();
    EXPECT_TRUE(std::any_of(narrow.begin(), narrow.end(), [](qreal w) { return w > 0; }));
    for (const qreal w : narrow) EXPECT_LE(w, room);
}

// The first page a new help window opens on shows its pictures at their own size (the page's
// width for one wider than the page), as F1 opens it: the page is laid out for the window as
// it is shown, not for the browser's size before that. No page of the manual is wider than a window
// that has room for the pictures.
TEST_F(ManualTest, PicturesAtTheirSizeFromTheFirstPageAndNoPageWiderThanTheWindow) {
    window.resize(720, 700);  // the window on a screen 1600 pixels wide at twice the scale
    platform::ShowHelp(desktop, messages, help::kMainWindow);
    QApplication::processEvents();
    auto* browser = testing_support::Child<QTextBrowser>(window, "helpBrowser");
    ASSERT_TRUE(browser);
    const int room = browser->viewport()->width();
    int pictures = 0;
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
        for (auto part = b.begin(); !part.atEnd(); ++part) {
            const QTextImageFormat picture = part.fragment().charFormat().toImageFormat();
            if (!picture.isValid()) continue;
            ++pictures;
            // Its own size, or the page's width for one wider than the page.
            if (!picture.hasProperty(QTextFormat::ImageWidth)) continue;
            EXPECT_LE(picture.width(), room) << picture.name().toStdString();
            EXPECT_GE(picture.width(), room - 40) << picture.name().toStdString();
        }
    EXPECT_GT(pictures, 0);
    for (const int section : {help::kMainWindow, help::kResultsWindow, 0}) {
        platform::ShowHelp(desktop, messages, section);
        QApplication::processEvents();
        // The page is laid out a part at a time while the program waits, and the scroll bars
        // follow its size once that is done.
        browser->document()->size();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        EXPECT_EQ(browser->horizontalScrollBar()->maximum(), 0) << section;
    }
}

TEST_F(ManualTest, EveryLinkAndPictureResolves) {
    platform::ShowHelp(desktop, messages, 0);
    auto* browser = testing_support::Child<QTextBrowser>(window, "helpBrowser");
    ASSERT_TRUE(browser);
    const QSet<QString> anchors = Anchors(*browser->document());
    const QString text = ManualText();
    const QString folder = QFileInfo(desktop.Manual()).path();
    static const QRegularExpression reference(QStringLiteral(R"re((href|src)="([^"]*)")re"));
    int links = 0;
    for (auto m = reference.globalMatch(text); m.hasNext();) {
        const QString target = m.next().captured(2);
        ++links;
        if (target.startsWith(QLatin1Char('#'))) {
            EXPECT_TRUE(anchors.contains(target.mid(1))) << "no anchor " << target.toStdString();
        } else if (!target.startsWith(QLatin1String("https:")) &&
                   !target.startsWith(QLatin1String("mailto:"))) {
            EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + target))
                << "missing " << target.toStdString();
        }
    }
    EXPECT_GT(links, 14);  // the contents list links every section
    EXPECT_TRUE(anchors.contains(QStringLiteral("contents")));
}

TEST_F(ManualTest, TheBrowserGetsACopyOnDiskWithItsPictures) {
    const QUrl onDisk =
        platform::ManualUrlOnDisk(platform::ManualUrl(desktop, help::kResultsWindow));
    ASSERT_TRUE(onDisk.isLocalFile());
    EXPECT_EQ(onDisk.fragment(), QStringLiteral("10006"));
    QFile copy(onDisk.toLocalFile());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(copy.readAll()), ManualText());
    static const QRegularExpression picture(QStringLiteral(R"re(src="([^"]*)")re"));
    const auto first = picture.match(ManualText());
    ASSERT_TRUE(first.hasMatch());
    EXPECT_TRUE(QFileInfo(onDisk.toLocalFile()).dir().exists(first.captured(1)));
}

TEST_F(ManualTest, NoAcceleratorIsUsedTwiceAndEveryFieldIsNamed) {
    // Both helpers return what they found, so comparing with an empty text prints the offenders
    // when the test fails.
    EXPECT_EQ(testing_support::MnemonicClashes(window).join(" | ").toStdString(), "");
    EXPECT_EQ(testing_support::UnnamedFields(window).toStdString(), "");
}

}  // namespace
