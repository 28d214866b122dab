// Saves into a folder that takes no temporary file (mode 555) over a file that may be
// written: the old content is kept in the state folder until the new one is on the disk,
// and a save stopped at any point leaves the old file or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include "../testing/permission_override.h"
#include "../testing/scripted_messages.h"
#include "../testing/state_folder.h"
#include "../testing/test_services.h"
#include "platform/file_access.h"
#include "platform/recovery_copy.h"
#include "platform/save_file.h"
#include "result_fixture.h"
#include "results_file/results_file.h"

namespace {

using tally::Outcome;

const QByteArray kOld = QByteArray(300000, 'o');
const QByteArray kNew = QByteArray(200000, 'n');

ino_t InodeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_ino;
}

// The copies in folder put back as a start puts them back, in a probe session of its own.
std::vector<platform::InterruptedSave> RestoreSaves(const QString& folder) {
    platform::ProbeSession probe;
    return platform::RestoreInterruptedSaves(probe, folder);
}

// A folder of mode 555 holding old.QMF (kOld, mode 0640), which may be written.
class LockedFolder {
public:
    LockedFolder() {
        EXPECT_TRUE(QDir().mkdir(Folder()));
        results_testing::WriteBytes(Target(), kOld);
        EXPECT_EQ(::chmod(QFile::encodeName(Target()).constData(), 0640), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(Folder()).constData(), 0555), 0);
    }
    ~LockedFolder() { ::chmod(QFile::encodeName(Folder()).constData(), 0755); }
    QString Folder() const { return dir_.filePath("locked"); }
    QString Target() const { return Folder() + "/old.QMF"; }
    QStringList Names() const { return QDir(Folder()).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir dir_;
};

// Writes kNew in place over the target as a save of it would, half of it, and then is
// killed: the state a kill -9 or a power cut leaves.
void KilledHalfway(const QString& target) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const testing_support::WithoutPermissionOverride asUser;
        platform::SaveFile file;
        if (!file.Open(target, kNew.size())) ::_exit(1);
        if (file.Device().write(kNew.left(kNew.size() / 2)) != kNew.size() / 2) ::_exit(2);
        ::raise(SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save ended with " << WEXITSTATUS(status);
}

TEST(InPlaceSave, EndsWithTheOldFileOrTheNewOneAndLeavesNoCopy) {
    struct Case {
        const char* Name;
        bool Commit;  // false: the save is given up after half of it was written
        QByteArray Left;
    };
    const Case cases[] = {
        {"a whole save", true, kNew},
        {"a save given up halfway", false, kOld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const testing_support::ScopedStateFolder state;
        const LockedFolder locked;
        const ino_t inode = InodeOf(locked.Target());
        {
            const testing_support::WithoutPermissionOverride asUser;
            platform::SaveFile file;
            ASSERT_TRUE(file.Open(locked.Target(), kNew.size())) << file.ErrorText().toStdString();
            // Written in place, with the old content kept.
            EXPECT_EQ(state.Names().size(), 1u);
            const qsizetype part = c.Commit ? kNew.size() : kNew.size() / 2;
            ASSERT_EQ(file.Device().write(kNew.left(part)), part);
            if (c.Commit) {
                ASSERT_TRUE(file.Commit()) << file.ErrorText().toStdString();
            }
        }
        EXPECT_EQ(results_testing::ReadBytes(locked.Target()), c.Left);
        EXPECT_EQ(InodeOf(locked.Target()), inode);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(locked.Target()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(locked.Names(), QStringList{"old.QMF"});
        EXPECT_TRUE(state.Names().isEmpty()) << state.Names().join(' ').toStdString();
    }
}

TEST(InPlaceSave, IsRefusedWithTheReasonWhenNoCopyCanBeKept) {
    const testing_support::ScopedStateFolder state;
    // The state folder's place is taken by a file.
    QDir().mkpath(QFileInfo(state.Path()).path());
    results_testing::WriteBytes(state.Path(), "x");
    const LockedFolder locked;
    tally::DirectoryResult r;
    results_testing::BuildResult(r, {{1, "", 1, 4096}, {2, "sub", 2, 8192}});
    testing_support::ScriptedMessages messages;
    Outcome outcome = Outcome::Cancelled;
    {
        const testing_support::WithoutPermissionOverride asUser;
        outcome = results_file::WriteResultsFile(testing_support::TestServices().With(messages), r,
                                                 locked.Target());
    }
    EXPECT_EQ(outcome, Outcome::Failed);
    ASSERT_EQ(messages.Calls.size(), 1u);
    EXPECT_EQ(messages.Calls[0].Text,
              "An error occurred while attempting to create " + locked.Target() +
                  ". The folder takes no temporary file (Permission denied), and no copy of "
                  "the old file can be kept in " +
                  state.Path() + ": Not a directory.");
    EXPECT_EQ(results_testing::ReadBytes(locked.Target()), kOld);
    EXPECT_EQ(locked.Names(), QStringList{"old.QMF"});
}

TEST(InPlaceSave, KilledHalfwayIsPutBackAtTheNextStart) {
    const testing_support::ScopedStateFolder state;
    const LockedFolder locked;
    KilledHalfway(locked.Target());
    // Neither old nor new: half of the new bytes over the old ones.
    const QByteArray left = results_testing::ReadBytes(locked.Target());
    EXPECT_NE(left, kOld);
    EXPECT_NE(left, kNew);
    ASSERT_EQ(state.Names().size(), 1u);
    EXPECT_TRUE(state.Names()[0].endsWith(".old"));

    std::vector<platform::InterruptedSave> saves;
    {
        const testing_support::WithoutPermissionOverride asUser;
        saves = RestoreSaves(state.Path());
    }
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_TRUE(saves[0].Restored);
    EXPECT_EQ(platform::InterruptedSaveText(saves[0]),
              "The save of " + locked.Target() + " was interrupted: its old content is back.");
    EXPECT_EQ(results_testing::ReadBytes(locked.Target()), kOld);
    EXPECT_TRUE(state.Names().isEmpty());
    EXPECT_TRUE(RestoreSaves(state.Path()).empty());
}

TEST(InPlaceSave, CopiesThatCannotBePutBackAreLeftAsTheyAre) {
    struct Case {
        const char* Name;
        bool Running;      // the save still runs (holds its copy)
        bool Replaced;     // another file took the target's name since
        bool Removed;      // the target is gone
        const char* Kept;  // the copy's name ends so afterwards; nullptr: no report
        const char* Reason;
    };
    const Case cases[] = {
        {"a save that still runs", true, false, false, ".old", nullptr},
        {"a file replaced since", false, true, false, ".kept", "Another file has taken its place"},
        {"a file removed since", false, false, true, ".kept", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const testing_support::ScopedStateFolder state;
        const LockedFolder locked;
        const QByteArray other("another file");
        auto copy = std::make_unique<platform::RecoveryCopy>();
        {
            const int fd = platform::OpenRegularForWriting(locked.Target());
            ASSERT_GE(fd, 0);
            ASSERT_TRUE(copy->Make(fd, locked.Target(), state.Path()));
            ::close(fd);
        }
        if (!c.Running) copy.reset();
        ::chmod(QFile::encodeName(locked.Folder()).constData(), 0755);
        if (c.Replaced || c.Removed) QFile::remove(locked.Target());
        if (c.Replaced) results_testing::WriteBytes(locked.Target(), other);

        const std::vector<platform::InterruptedSave> saves = RestoreSaves(state.Path());
        ASSERT_EQ(state.Names().size(), 1u);
        EXPECT_TRUE(state.Names()[0].endsWith(c.Kept));
        if (!c.Reason) {
            EXPECT_TRUE(saves.empty());
            EXPECT_EQ(results_testing::ReadBytes(locked.Target()), kOld);
            continue;
        }
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_FALSE(saves[0].Restored);
        EXPECT_EQ(saves[0].Reason, c.Reason);
        EXPECT_EQ(saves[0].KeptAt, state.Path() + '/' + state.Names()[0]);
        EXPECT_EQ(QFile::exists(locked.Target()), c.Replaced);
        if (c.Replaced) {
            EXPECT_EQ(results_testing::ReadBytes(locked.Target()), other);
        }
        // Reported once: a kept copy is not tried again.
        EXPECT_TRUE(RestoreSaves(state.Path()).empty());
    }
}

TEST(InPlaceSave, ACopyNeverFinishedIsRemovedAndTheFileLeftAlone) {
    const testing_support::ScopedStateFolder state;
    const LockedFolder locked;
    QDir().mkpath(state.Path());
    results_testing::WriteBytes(state.Path() + "/save-abcdef.part", "QMKEPT01 cut short");
    EXPECT_TRUE(RestoreSaves(state.Path()).empty());
    EXPECT_TRUE(state.Names().isEmpty());
    EXPECT_EQ(results_testing::ReadBytes(locked.Target()), kOld);
}

TEST(InPlaceSave, OnlyTheProgramsCopiesAreTakenAtTheStart) {
    const testing_support::ScopedStateFolder state;
    const LockedFolder locked;
    QDir().mkpath(state.Path());
    // Not copies: other names, and a folder named as a copy.
    const QStringList others = {"notes.old", "save-a.kept", "save-b.old~", "save-c.partial"};
    for (const QString& name : others) results_testing::WriteBytes(state.Path() + '/' + name, "x");
    ASSERT_TRUE(QDir().mkdir(state.Path() + "/save-d.part"));
    // Copies never finished, in any number.
    for (const char* name : {"save-e.part", "save-f.part"})
        results_testing::WriteBytes(state.Path() + '/' + name, "QMKEPT01 cut short");
    EXPECT_TRUE(RestoreSaves(state.Path()).empty());
    QStringList left = others;
    left.sort();
    EXPECT_EQ(state.Names(), left);
    EXPECT_TRUE(QFileInfo(state.Path() + "/save-d.part").isDir());
    EXPECT_EQ(results_testing::ReadBytes(locked.Target()), kOld);
}

}  // namespace
