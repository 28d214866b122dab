// Saves into a folder that takes a temporary file: the new bytes go to a file beside the old
// one that has no name until it is whole on the disk and then takes the old one's name, so
// a save stopped at any point leaves the old file or the new one, and nothing else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/save_file.h"
#include "result_fixture.h"

namespace {

const QByteArray kOld = QByteArray(300000, 'o');
const QByteArray kNew = QByteArray(200000, 'n');

struct stat StatOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st;
}

enum class End { Committed, GivenUp, Killed, Short };

// Saves kNew (half of it unless committed) over target and ends the save as end says.
void SaveEndingSo(const QString& target, End end) {
    const auto save = [&target, end] {
        platform::SaveFile file;
        if (!file.Open(target, kNew.size())) return false;
        const qsizetype part = end == End::Committed ? kNew.size() : kNew.size() / 2;
        if (file.Device().write(kNew.left(part)) != part) return false;
        if (end == End::Killed) ::raise(SIGKILL);
        if (end == End::GivenUp) return true;
        const bool committed = file.Commit();
        // Fewer bytes than the size given: refused with the reason.
        if (end == End::Short) return !committed && file.ErrorText() == "Input/output error";
        return committed;
    };
    if (end != End::Killed) {
        EXPECT_TRUE(save());
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        save();
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save ended with " << WEXITSTATUS(status);
}

TEST(ReplacingSave, EndsWithTheOldFileOrTheNewOneAndNothingElse) {
    struct Case {
        const char* Name;
        End How;
        QByteArray Left;
    };
    const Case cases[] = {
        {"a whole save", End::Committed, kNew},
        {"a save given up halfway", End::GivenUp, kOld},
        {"a save killed halfway", End::Killed, kOld},
        {"a save of fewer bytes than it said", End::Short, kOld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QTemporaryDir dir;
        const QString target = dir.filePath("old.QMF");
        results_testing::WriteBytes(target, kOld);
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
        const ino_t inode = StatOf(target).st_ino;
        SaveEndingSo(target, c.How);
        EXPECT_EQ(results_testing::ReadBytes(target), c.Left);
        const struct stat st = StatOf(target);
        // Replaced by another file, never written over.
        EXPECT_EQ(st.st_ino == inode, c.Left == kOld);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{"old.QMF"});
    }
}

TEST(ReplacingSave, ANewFileHasTheModeTheUmaskGives) {
    const struct {
        mode_t Umask;
        mode_t Mode;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Umask);
        const QTemporaryDir dir;
        const QString target = dir.filePath("new.QMF");
        const mode_t saved = ::umask(c.Umask);
        platform::SaveFile file;
        const bool opened = file.Open(target, std::nullopt);
        ::umask(saved);
        ASSERT_TRUE(opened) << file.ErrorText().toStdString();
        // Nothing is at the name until the save is whole.
        EXPECT_FALSE(QFile::exists(target));
        ASSERT_EQ(file.Device().write(kNew), kNew.size());
        ASSERT_TRUE(file.Commit()) << file.ErrorText().toStdString();
        EXPECT_EQ(results_testing::ReadBytes(target), kNew);
        EXPECT_EQ(StatOf(target).st_mode & 07777, c.Mode);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"new.QMF"});
    }
}

}  // namespace
