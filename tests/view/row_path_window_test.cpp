// The results window after a real walk whose sort reorders the siblings of different
// parents: every path it hands out by keys alone (Copy, Copy Path, Open in File Manager,
// the row menu, the row as assistive technology reads it) is the current row's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "../testing/fixture_files.h"
#include "../testing/recording_desktop.h"
#include "../testing/recording_owner.h"
#include "../testing/recording_progress.h"
#include "../testing/scripted_messages.h"
#include "../testing/test_services.h"
#include "platform/help.h"
#include "tally/tree_walk.h"
#include "test_regional.h"
#include "view/forms/results_window.h"

namespace {

void Press(QWidget& to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&to, &event);
}

void Trigger(QWidget& window, const QString& text) {
    for (QAction* action : window.actions())
        if (action->text() == text) action->trigger();
}

// The title of the row menu that the menu key opens, read while it is open.
QString RowMenuTitle(QWidget& window) {
    QString title;
    QTimer::singleShot(0, [&title] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            title = menu->title();
            menu->close();
        }
    });
    Press(window, Qt::Key_Menu);
    return title;
}

TEST(RowPathWindow, EveryPathHandedOutIsTheCurrentRowsOwn) {
    view_test::TestRegional regional{",", "."};
    QTemporaryDir dir;
    const std::string top = dir.filePath(QStringLiteral("tree2")).toStdString();
    for (const char* sub : {"/abc/def/ghi", "/DOCS/inner", "/GL", "/zed/one"})
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(top + sub)));
    // Largest first is the reverse of name order, so one of the two sorts reorders the
    // directories the walk found, and with them the parents of the level below.
    testing_support::MakeFile(top + "/zed/one/f", 4000);
    testing_support::MakeFile(top + "/GL/f", 3000);
    testing_support::MakeFile(top + "/DOCS/inner/f", 2000);
    testing_support::MakeFile(top + "/abc/def/ghi/f", 1000);
    const std::string t = top + "/";
    const struct {
        tally::SortKey sort;
        std::vector<std::string> paths;
    } cases[] = {
        {tally::SortKey::Name,
         {t, t + "abc/", t + "abc/def/", t + "abc/def/ghi/", t + "DOCS/", t + "DOCS/inner/",
          t + "GL/", t + "zed/", t + "zed/one/"}},
        {tally::SortKey::Size,
         {t, t + "zed/", t + "zed/one/", t + "GL/", t + "DOCS/", t + "DOCS/inner/", t + "abc/",
          t + "abc/def/", t + "abc/def/ghi/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.sort));
        tally::DirectoryResult result;
        testing_support::RecordingProgress progress;
        testing_support::ScriptedMessages messages;
        platform::ProbeSession probe;
        ASSERT_EQ(tally::RunTotalling(messages, probe, result, top, {}, c.sort, progress, 0),
                  tally::Outcome::Done);
        view::ResultsWindow form{result, regional.Services()};
        testing_support::RecordingOwner owner;
        form.PrepareResults({}, owner);
        form.show();
        std::vector<QUrl>& opened = regional.Desktop().Opened;
        opened.clear();
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&form)->child(0);
        ASSERT_TRUE(table && table->tableInterface());
        ASSERT_EQ(form.Rows().Count(), static_cast<std::int32_t>(c.paths.size()));
        Press(form, Qt::Key_Home);
        for (std::size_t row = 0; row < c.paths.size(); ++row) {
            if (row > 0) Press(form, Qt::Key_Down);
            const QString path = QString::fromStdString(c.paths[row]);
            Trigger(form, QStringLiteral("Copy &Path"));
            EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.paths[row]);
            Trigger(form, QStringLiteral("&Copy"));
            EXPECT_TRUE(QApplication::clipboard()->text().startsWith(path + '\t'));
            Trigger(form, QStringLiteral("&Open in File Manager"));
            EXPECT_EQ(opened.back().toLocalFile().toStdString(), c.paths[row]);
            EXPECT_EQ(RowMenuTitle(form).toStdString(), c.paths[row]);
            EXPECT_TRUE(table->tableInterface()
                            ->rowDescription(static_cast<int>(row))
                            .endsWith(QStringLiteral(", ") + path));
        }
        EXPECT_EQ(opened.size(), c.paths.size());
    }
}

// A URL holds bytes as %XX: the file manager is sent to the directory of those bytes, not
// to one whose name has U+FFFD where a byte that is not UTF-8 was.
TEST(RowPathWindow, APathThatIsNotUtf8OpensUnderItsOwnBytes) {
    QTemporaryDir dir;
    const std::string top = dir.filePath(QStringLiteral("tree")).toStdString();
    const std::string odd = top + "/caf\xe9 %41";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(top)));
    ASSERT_EQ(::mkdir(odd.c_str(), 0755), 0);
    tally::DirectoryResult result;
    testing_support::RecordingProgress progress;
    testing_support::ScriptedMessages messages;
    platform::ProbeSession probe;
    ASSERT_EQ(
        tally::RunTotalling(messages, probe, result, top, {}, tally::SortKey::Name, progress, 0),
        tally::Outcome::Done);
    testing_support::TestServices services;
    view::ResultsWindow form{result, services.Get()};
    testing_support::RecordingOwner owner;
    form.PrepareResults({}, owner);
    form.show();
    const testing_support::RecordingDesktop& desktop = services.Desktop;
    Press(form, Qt::Key_Home);
    Press(form, Qt::Key_Down);
    Trigger(form, QStringLiteral("&Open in File Manager"));
    ASSERT_EQ(desktop.Opened.size(), 1U);
    const QUrl& url = desktop.Opened.back();
    EXPECT_EQ(url.scheme(), QStringLiteral("file"));
    EXPECT_EQ(
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString(),
        odd + "/");
    EXPECT_EQ(::rmdir(odd.c_str()), 0);  // QTemporaryDir cannot remove a name that is not UTF-8
}

}  // namespace
