/*
 * Checks the directory list against a real temporary tree: its lines, its current directory and
 * its inotify watches. The fixture builds the tree, Lines() flattens the list's model, and
 * Expected() computes the same values from the tree's own path, so the tests do not depend on
 * where the temporary directory lies. Tests set a directory, show the list, which is when
 * subdirectories are read, then activate lines or alter the disk and compare again. Several rows
 * are counted back from the end, since the number of ancestor lines varies.
 */
#include "app/directory_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusFrame>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

#include "../testing/fixture_files.h"
#include "../testing/hung_mount.h"
#include "../testing/scripted_messages.h"
#include "app/directory_list_model.h"
#include "platform/name_text.h"

namespace {

using app::DirectoryListModel;
constexpr auto kDirectory = platform::PathAnswer::Directory;
constexpr auto kNotDirectory = platform::PathAnswer::NotDirectory;
using testing_support::MakeDir;
using testing_support::MakeFile;

struct Line {
    QString Text;
    int Level;
    QString Path;
    bool operator==(const Line&) const = default;
};

// Reads the model and not the painted view, so it serves a hidden list too; it runs no events, so
// pending changes stay unseen.
std::vector<Line> Lines(const app::DirectoryList& list) {
    std::vector<Line> lines;
    const QAbstractItemModel* model = list.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        lines.push_back({index.data().toString(),
                         index.data(DirectoryListModel::kLevelRole).toInt(),
                         index.data(DirectoryListModel::kPathRole).toString()});
    }
    return lines;
}

class DirectoryListTest : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running on a half-built tree. The link
    // targets are relative and resolve inside root_. Six directories and link-to-dir are to be
    // listed; the plain file, the link to it, the broken link and the fifo are not.
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        root_ = QDir::cleanPath(tmp_.path());
        for (const char* d : {"beta", "Alpha", "gamma", ".hidden", "alpha2", "_under"})
            MakeDir(Path(d));
        MakeFile(Path("file"), 1);
        ASSERT_EQ(::symlink("gamma", Path("link-to-dir").c_str()), 0);
        ASSERT_EQ(::symlink("file", Path("link-to-file").c_str()), 0);
        ASSERT_EQ(::symlink("nowhere", Path("broken").c_str()), 0);
        ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    }
    std::string Path(const char* name) const { return (root_ + "/" + name).toStdString(); }
    // Lists the ancestors from the root down, each at the level of its position, then the seven
    // subdirectories one level below the directory. For a root_ of /tmp/x that is / at 0, tmp at
    // 1, x at 2 and the seven at 3: ten lines.
    std::vector<Line> Expected() const {
        std::vector<Line> lines{{"/", 0, "/"}};
        QString path;
        for (const QString& part : root_.split('/', Qt::SkipEmptyParts)) {
            path += "/" + part;
            lines.push_back({part, static_cast<int>(lines.size()), path});
        }
        const int level = static_cast<int>(lines.size());
        // Not byte order, which would put Alpha ahead of _under: letter case does not part Alpha
        // from alpha2, and the dot and underscore names lead.
        for (const char* name :
             {".hidden", "_under", "Alpha", "alpha2", "beta", "gamma", "link-to-dir"})
            lines.push_back({name, level, root_ + "/" + name});
        return lines;
    }

    QTemporaryDir tmp_;
    QString root_;
    testing_support::ScriptedMessages messages_;
    platform::ProbeSession probe_;
};

}  // namespace

TEST_F(DirectoryListTest, ThePathDownToTheDirectoryThenItsSubdirectoriesByName) {
    app::DirectoryList list(messages_, probe_);
    ASSERT_EQ(list.SetDirectory(root_ + "/beta/.."), kDirectory);
    EXPECT_EQ(list.Directory(), root_);
    list.show();
    EXPECT_EQ(Lines(list), Expected());
    EXPECT_EQ(list.currentIndex().data(DirectoryListModel::kPathRole).toString(), root_);
    const QModelIndex first = list.model()->index(0, 0);
    EXPECT_FALSE(first.data(Qt::DecorationRole).value<QIcon>().isNull());
}

// A name is shown escaped as the results list shows it, so that "rtl<U+202E>evil" is not
// read as "rtllive"; activating its line still goes to the directory of its bytes.
TEST_F(DirectoryListTest, NamesAreShownSoThatNoneReadsAsAnother) {
    const std::string odd = Path("odd");
    MakeDir(odd);
    // The byte 0xe9 alone is not valid UTF-8 and is shown escaped, while the two-byte form of the
    // same letter is valid and stays as it is.
    const struct {
        std::string name;
        const char* shown;
    } cases[] = {
        {"rtl\u202e"
         "evil",
         "rtl\\u202eevil"},
        {"new\nline", "new\\x0aline"},
        {"caf\xe9", "caf\\xe9"},
        {"plain caf\xc3\xa9", "plain caf\xc3\xa9"},
        {" lead", "\\x20lead"},
    };
    for (const auto& c : cases) ASSERT_EQ(::mkdir((odd + "/" + c.name).c_str(), 0755), 0);
    app::DirectoryList list(messages_, probe_);
    ASSERT_EQ(list.SetDirectory(root_ + "/odd"), kDirectory);
    list.show();
    const std::vector<Line> lines = Lines(list);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const QString path = platform::NameText(odd + "/" + c.name);
        const auto line =
            std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.Path == path; });
        ASSERT_NE(line, lines.end());
        EXPECT_EQ(line->Text.toStdString(), c.shown);
        emit list.activated(list.model()->index(static_cast<int>(line - lines.begin()), 0));
        EXPECT_EQ(list.Directory(), path);
        // The activation moved the list into the subdirectory. The rows in lines are those of odd,
        // so the list must return there before the next case uses one.
        ASSERT_EQ(list.SetDirectory(root_ + "/odd"), kDirectory);
    }
    for (const auto& c : cases) ::rmdir((odd + "/" + c.name).c_str());
}

TEST_F(DirectoryListTest, SubdirectoriesAreReadOnlyOnceTheListIsShown) {
    app::DirectoryList list(messages_, probe_);
    ASSERT_EQ(list.SetDirectory(root_), kDirectory);
    // Seven of the expected lines are subdirectories; the rest lead from the root to the
    // directory, and a list not yet shown holds just those.
    const auto ancestors = Expected().size() - 7;
    EXPECT_EQ(static_cast<std::size_t>(list.model()->rowCount()), ancestors);
    EXPECT_EQ(list.SetDirectory(root_ + "/file"), kNotDirectory);
    EXPECT_EQ(list.SetDirectory(QString()), kNotDirectory);
    EXPECT_EQ(list.Directory(), root_);
    list.show();
    EXPECT_EQ(static_cast<std::size_t>(list.model()->rowCount()), ancestors + 7);
    list.hide();
    ASSERT_EQ(list.SetDirectory(root_ + "/beta"), kDirectory);
    EXPECT_EQ(static_cast<std::size_t>(list.model()->rowCount()), ancestors + 1);
}

TEST_F(DirectoryListTest, ActivatingALineMakesItTheDirectory) {
    app::DirectoryList list(messages_, probe_);
    ASSERT_EQ(list.SetDirectory(root_), kDirectory);
    list.show();
    int changes = 0;
    // Connected after the first SetDirectory(), so the count covers the two activations alone.
    QObject::connect(&list, &app::DirectoryList::Changed, [&] { ++changes; });
    // beta, gamma and link-to-dir are the last three lines. With ten lines beta is at row 7, and
    // as four subdirectories stand before it, its level is 7 - 4 = 3. It has no subdirectories, so
    // it is the last line once activated.
    const int betaRow = static_cast<int>(Expected().size()) - 3;
    emit list.activated(list.model()->index(betaRow, 0));
    EXPECT_EQ(list.Directory(), root_ + "/beta");
    EXPECT_EQ(Lines(list).back(), (Line{"beta", betaRow - 4, root_ + "/beta"}));
    emit list.activated(list.model()->index(0, 0));
    EXPECT_EQ(list.Directory(), "/");
    EXPECT_EQ(changes, 2);
}

TEST_F(DirectoryListTest, ChangesMadeFromOutsideShowOnActivationAndWhenWatched) {
    app::DirectoryList list(messages_, probe_);
    ASSERT_EQ(list.SetDirectory(root_), kDirectory);
    list.show();
    // The last seven lines are subdirectories, so the directory's own line is at before - 8: row 2
    // of ten.
    const std::size_t before = Lines(list).size();
    MakeDir(Path("made-outside"));
    // Activating the directory itself reads it again, at once.
    emit list.activated(list.model()->index(static_cast<int>(before) - 8, 0));
    EXPECT_EQ(Lines(list).size(), before + 1);
    // The watcher sees a removal; the list reads it once the changes are quiet.
    ASSERT_EQ(::rmdir(Path("made-outside").c_str()), 0);
    // Gives the watcher up to 50 rounds, between one and two seconds, and stops as soon as the
    // line is gone; without running events no notification would arrive.
    for (int i = 0; i < 50 && Lines(list).size() != before; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    EXPECT_EQ(Lines(list).size(), before);
    list.Refresh();  // nothing changed since: nothing read again
    EXPECT_EQ(Lines(list).size(), before);
}

namespace {

// The inotify watches this process has on the directory at path (from /proc/self/fdinfo).
int WatchesOn(const QString& path) {
    struct stat st {};
    // -1 equals none of the counts the tests expect, so a wrong path cannot pass for an unwatched
    // one.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    const QByteArray inode = "ino:" + QByteArray::number(static_cast<qulonglong>(st.st_ino), 16);
    int watches = 0;
    const QDir fdinfo(QStringLiteral("/proc/self/fdinfo"));
    for (const QString& fd : fdinfo.entryList(QDir::Files)) {
        QFile info(fdinfo.filePath(fd));
        if (!info.open(QIODevice::ReadOnly)) continue;
        // The kernel writes a watch's inode in hexadecimal, so inode 26 is sought as ino:1a. Whole
        // fields are compared, so ino:1ab does not match. One descriptor can hold many watches, a
        // line for each, hence the count of lines.
        for (const QByteArray& line : info.readAll().split('\n'))
            if (line.startsWith("inotify ") && line.split(' ').contains(inode)) ++watches;
    }
    return watches;
}

}  // namespace

TEST_F(DirectoryListTest, TheDirectoryIsWatchedOnlyWhileShownAndNotWhileWalked) {
    app::DirectoryList list(messages_, probe_);
    ASSERT_EQ(list.SetDirectory(root_), kDirectory);
    EXPECT_EQ(WatchesOn(root_), 0) << "watched while hidden";
    list.show();
    EXPECT_EQ(WatchesOn(root_), 1);
    const std::size_t before = Lines(list).size();

    list.PauseWatching();
    EXPECT_EQ(WatchesOn(root_), 0) << "watched while walked";
    // No watch notices this directory and no events run before the count, so the extra line must
    // come from ResumeWatching() itself.
    MakeDir(Path("made-during-the-walk"));
    list.ResumeWatching();
    EXPECT_EQ(WatchesOn(root_), 1);
    EXPECT_EQ(Lines(list).size(), before + 1);  // read again after the walk

    list.hide();
    EXPECT_EQ(WatchesOn(root_), 0) << "watched while hidden";
    ASSERT_EQ(::rmdir(Path("made-during-the-walk").c_str()), 0);
    list.show();
    EXPECT_EQ(Lines(list).size(), before);  // read again when shown
}

// The focus frame marks the list only while it has the focus, so that a focused button
// beside it is the one control that looks focused.
TEST(DirectoryListFocus, FrameOnlyWithTheFocus) {
    QWidget window;
    testing_support::ScriptedMessages messages;
    platform::ProbeSession probe;
    auto* list = new app::DirectoryList(messages, probe, &window);
    auto* button = new QPushButton(QStringLiteral("Start"), &window);
    button->move(0, 200);
    window.show();
    window.activateWindow();
    // A widget has the keyboard focus only in the active window, so the test does not rely on the
    // activation request alone.
    QApplication::setActiveWindow(&window);
    // Runs pending events so that the focus change has taken effect, and looks the frame up each
    // time, as it may not exist yet.
    auto frameShown = [&] {
        QCoreApplication::processEvents();
        const auto* frame = window.findChild<QFocusFrame*>();
        return frame && frame->isVisible();
    };
    button->setFocus();
    EXPECT_FALSE(frameShown());
    list->setFocus();
    EXPECT_TRUE(frameShown());
    button->setFocus();
    EXPECT_FALSE(frameShown());
}

// A link from the directory into a mount that no longer answers: the link is left out and
// costs nothing else; the healthy subdirectories are listed and can be gone into.
TEST_F(DirectoryListTest, ALinkIntoADeadMountLeavesTheRestOfTheListUsable) {
    if (!testing_support::HungMount::FuseHere()) GTEST_SKIP() << "no /dev/fuse here";
    const QString dead = root_ + "/.dead";
    ASSERT_TRUE(QDir().mkpath(dead));
    testing_support::HungMount mount(dead, testing_support::HungMount::Kind::Dies);
    if (!mount.Mounted()) GTEST_SKIP() << "FUSE mounts cannot be made here";
    // The link leads below the mount point, so telling whether it is a directory needs an answer
    // from the mount.
    ASSERT_EQ(::symlink(".dead/sub", Path("to-dead").c_str()), 0);
    mount.Die();

    app::DirectoryList list(messages_, probe_);
    ASSERT_EQ(list.SetDirectory(root_), kDirectory);
    list.show();
    std::vector<Line> expected = Expected();
    // .dead sorts before .hidden, the first of the seven, and shares their level. The mount point
    // itself is thus expected in the list, while to-dead is not.
    expected.insert(expected.end() - 7, {".dead", expected.back().Level, dead});
    EXPECT_EQ(Lines(list), expected);
    EXPECT_EQ(list.SetDirectory(root_ + "/gamma"), kDirectory);
    EXPECT_EQ(list.SetDirectory(root_ + "/to-dead"), platform::PathAnswer::Silent);
}
