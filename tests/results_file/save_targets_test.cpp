// What a save does to what is at its target, and what a read does with what is no file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "../testing/permission_override.h"
#include "../testing/scripted_messages.h"
#include "../testing/state_folder.h"
#include "../testing/test_services.h"
#include "result_fixture.h"
#include "results_file/results_file.h"

namespace {

using tally::Outcome;

const std::vector<results_testing::Dir> kTree = {{1, "", 2, 8192}, {2, "A", 1, 4096}};
// Ids given to links and files to make them another user's. No account needs to stand behind the
// numbers, but giving a file away takes privilege, so the cases using them need root.
constexpr uid_t kOtherUser = 12345;
constexpr gid_t kOtherGroup = 12346;
const QByteArray kOld = "old contents";

// Does not follow a link in the last part of the path, so a check can see whether the link itself
// survived. If the call fails, the zeroed struct matches none of the file types tested for.
struct stat Lstat(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

bool IsRoot() {
    return ::geteuid() == 0;
}

// A case puts something at a path under dir_, saves r_ there, then looks at the disk and at
// messages_. The constructor fills r_, and Saved() encodes it anew at each call, so it gives the
// expected bytes only while r_ still holds that tree.
class SaveTargets : public ::testing::Test {
protected:
    SaveTargets() { results_testing::BuildResult(r_, kTree); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QByteArray Saved() const { return results_testing::Encode(results_testing::RawOf(r_)); }
    void Old(const QString& path) const { results_testing::WriteBytes(path, kOld); }
    static std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

    QTemporaryDir dir_;
    tally::DirectoryResult r_;
    testing_support::ScriptedMessages messages_;
};

TEST_F(SaveTargets, WritesRegularFilesOnlyAndFollowsOnlyLinksThatMayBeFollowed) {
    struct Case {
        const char* Name;
        bool NeedsRoot;
        // Makes what is at the target and returns the path saved to.
        std::function<QString()> Make;
        Outcome Expected;
        const char* Reason;  // of a failure, said after the message
        // What must be at the paths afterwards.
        std::function<void(const QString& target)> Check;
    };
    // The rows share one dir_, so each uses names of its own; a reused name would let one row's
    // leftovers decide another's outcome. Make runs in the loop, so a skipped row leaves nothing
    // on disk.
    const Case cases[] = {
        {"an existing regular file", false,
         [&] {
             Old(Path("plain.QMF"));
             return Path("plain.QMF");
         },
         Outcome::Done, nullptr,
         [&](const QString& t) { EXPECT_EQ(results_testing::ReadBytes(t), Saved()); }},
        {"a FIFO", false,
         [&] {
             // A plain open of a FIFO for writing waits for a reader, and this one has none, so a
             // save that did that would hang here. The check looks at the type and does not read,
             // since reading could wait as well.
             EXPECT_EQ(::mkfifo(Bytes(Path("fifo.QMF")).c_str(), 0644), 0);
             return Path("fifo.QMF");
         },
         Outcome::Failed, "It is not a regular file",
         [](const QString& t) { EXPECT_TRUE(S_ISFIFO(Lstat(t).st_mode)); }},
        {"a device", true,
         [&] {
             EXPECT_EQ(::mknod(Bytes(Path("null.QMF")).c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
             return Path("null.QMF");
         },
         Outcome::Failed, "It is not a regular file",
         [](const QString& t) {
             EXPECT_TRUE(S_ISCHR(Lstat(t).st_mode));
             EXPECT_EQ(Lstat(t).st_rdev, makedev(1, 3));
         }},
        {"a directory", false,
         [&] {
             EXPECT_TRUE(QDir(dir_.path()).mkdir("folder.QMF"));
             return Path("folder.QMF");
         },
         Outcome::Failed, "Is a directory",
         [](const QString& t) { EXPECT_TRUE(S_ISDIR(Lstat(t).st_mode)); }},
        {"a folder that is missing", false, [&] { return Path("missing/x.QMF"); }, Outcome::Failed,
         "No such file or directory",
         [&](const QString&) { EXPECT_FALSE(QFileInfo::exists(Path("missing"))); }},
        {"a link to a file in an ordinary folder", false,
         [&] {
             Old(Path("real.QMF"));
             EXPECT_EQ(::symlink("real.QMF", Bytes(Path("link.QMF")).c_str()), 0);
             return Path("link.QMF");
         },
         Outcome::Done, nullptr,
         [&](const QString& t) {
             EXPECT_TRUE(S_ISLNK(Lstat(t).st_mode));  // the link stays, its file is written
             EXPECT_EQ(results_testing::ReadBytes(Path("real.QMF")), Saved());
         }},
        {"a link of the saver's own in a sticky shared folder", false,
         [&] {
             // Mode 01777 is sticky and writable by everyone, as /tmp usually is. The link belongs
             // to the user who saves, so it may be followed even in such a folder.
             QDir(dir_.path()).mkdir("shared");
             ::chmod(Bytes(Path("shared")).c_str(), 01777);
             Old(Path("mine.QMF"));
             EXPECT_EQ(
                 ::symlink(Bytes(Path("mine.QMF")).c_str(), Bytes(Path("shared/mine.QMF")).c_str()),
                 0);
             return Path("shared/mine.QMF");
         },
         Outcome::Done, nullptr,
         [&](const QString&) { EXPECT_EQ(results_testing::ReadBytes(Path("mine.QMF")), Saved()); }},
        {"a link planted by another user in a sticky shared folder", true,
         [&] {
             QDir(dir_.path()).mkdir("tmp");
             ::chmod(Bytes(Path("tmp")).c_str(), 01777);
             Old(Path("victim"));
             const std::string link = Bytes(Path("tmp/report.QMF"));
             EXPECT_EQ(::symlink(Bytes(Path("victim")).c_str(), link.c_str()), 0);
             // lchown changes the link itself. chown would follow it and give away the victim
             // file, leaving the link the saver's own.
             EXPECT_EQ(::lchown(link.c_str(), kOtherUser, kOtherGroup), 0);
             return Path("tmp/report.QMF");
         },
         Outcome::Failed, "Permission denied",
         [&](const QString& t) {
             EXPECT_TRUE(S_ISLNK(Lstat(t).st_mode));
             EXPECT_EQ(results_testing::ReadBytes(Path("victim")), kOld);
         }},
        {"another user's link to a folder in the middle of the path in a sticky shared folder",
         true,
         [&] {
             QDir(dir_.path()).mkdir("sticky");
             QDir(dir_.path()).mkdir("victimdir");
             ::chmod(Bytes(Path("sticky")).c_str(), 01777);
             const std::string link = Bytes(Path("sticky/reports"));
             // The foreign link is a middle part of the path and today.QMF does not exist yet.
             // O_NOFOLLOW looks at the last part alone and would not notice it, so links have to
             // be judged at each step.
             EXPECT_EQ(::symlink(Bytes(Path("victimdir")).c_str(), link.c_str()), 0);
             EXPECT_EQ(::lchown(link.c_str(), kOtherUser, kOtherGroup), 0);
             return Path("sticky/reports/today.QMF");
         },
         Outcome::Failed, "Permission denied",
         [&](const QString&) { EXPECT_TRUE(QDir(Path("victimdir")).isEmpty()); }},
        {"the saver's own links to folders along the path, relative and absolute", false,
         [&] {
             QDir(dir_.path()).mkpath("shared2/real/deeper");
             ::chmod(Bytes(Path("shared2")).c_str(), 01777);
             // The path shared2/up/./down/new.QMF goes through up to real/../real, which is
             // shared2/real, then through the absolute link down to shared2/real/deeper. The file
             // must therefore appear as shared2/real/deeper/new.QMF.
             EXPECT_EQ(::symlink("real/../real", Bytes(Path("shared2/up")).c_str()), 0);
             EXPECT_EQ(::symlink(Bytes(Path("shared2/real/deeper")).c_str(),
                                 Bytes(Path("shared2/real/down")).c_str()),
                       0);
             return Path("shared2/up/./down/new.QMF");
         },
         Outcome::Done, nullptr,
         [&](const QString&) {
             EXPECT_EQ(results_testing::ReadBytes(Path("shared2/real/deeper/new.QMF")), Saved());
         }},
        {"a path through a file", false,
         [&] {
             Old(Path("plainfile"));
             return Path("plainfile/x.QMF");
         },
         Outcome::Failed, "Not a directory",
         [&](const QString&) { EXPECT_EQ(results_testing::ReadBytes(Path("plainfile")), kOld); }},
        {"another user's file", true,
         [&] {
             Old(Path("theirs.QMF"));
             const std::string file = Bytes(Path("theirs.QMF"));
             // Owner and group now differ from those of a file newly made by root, so a save that
             // put a fresh file here without carrying them over would fail the check.
             EXPECT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);
             EXPECT_EQ(::chmod(file.c_str(), 0640), 0);
             return Path("theirs.QMF");
         },
         Outcome::Done, nullptr,
         [&](const QString& t) {
             EXPECT_EQ(results_testing::ReadBytes(t), Saved());
             const struct stat st = Lstat(t);
             EXPECT_EQ(st.st_uid, kOtherUser);
             EXPECT_EQ(st.st_gid, kOtherGroup);
             EXPECT_EQ(st.st_mode & 07777, 0640u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Passes over the row without ending the test, so a run without root still covers the
        // others.
        if (c.NeedsRoot && !IsRoot()) continue;
        messages_.Calls.clear();
        const QString target = c.Make();
        EXPECT_EQ(results_file::WriteResultsFile(testing_support::TestServices().With(messages_),
                                                 r_, target),
                  c.Expected);
        // The whole list is compared, so a second message fails as well. The FIFO row expects the
        // path followed by ". It is not a regular file."
        if (c.Expected == Outcome::Failed) {
            EXPECT_EQ(messages_.Texts(),
                      std::vector<QString>{"An error occurred while attempting to create " +
                                           target + ". " + c.Reason + "."});
        } else {
            EXPECT_TRUE(messages_.Calls.empty());
        }
        c.Check(target);
    }
}

TEST_F(SaveTargets, AWritableFileInAFolderThatIsNotIsSavedInPlace) {
    const testing_support::ScopedStateFolder state;
    QDir(dir_.path()).mkdir("locked");
    const QString target = Path("locked/kept.QMF");
    Old(target);
    const ino_t inode = Lstat(target).st_ino;
    // The file has to be made before this, since mode 0555 stops new entries in the folder. A
    // temporary file can then be neither created there nor renamed over the target, which leaves
    // writing into the existing file.
    ASSERT_EQ(::chmod(Bytes(Path("locked")).c_str(), 0555), 0);
    {
        // Root would pass the folder's mode by and could replace the file, so the override is
        // given up for the save alone.
        const testing_support::WithoutPermissionOverride asUser;
        EXPECT_EQ(results_file::WriteResultsFile(testing_support::TestServices().With(messages_),
                                                 r_, target),
                  Outcome::Done);
    }
    ::chmod(Bytes(Path("locked")).c_str(), 0755);
    EXPECT_TRUE(messages_.Calls.empty());
    EXPECT_EQ(results_testing::ReadBytes(target), Saved());
    // A replacement renamed into place would have brought an inode of its own.
    EXPECT_EQ(Lstat(target).st_ino, inode);
}

TEST_F(SaveTargets, ReadingWhatIsNoFileReturnsAtOnceWithTheRefusal) {
    // A blocking open of a FIFO for reading waits for a writer that never comes here, so a read
    // that did not check the type first would show up as a hang.
    ASSERT_EQ(::mkfifo(Bytes(Path("pipe.qmf")).c_str(), 0644), 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.qmf"));
    for (const QString& name : {Path("pipe.qmf"), Path("folder.qmf")}) {
        SCOPED_TRACE(name.toStdString());
        messages_.Calls.clear();
        EXPECT_EQ(results_file::ReadResultsFile(testing_support::TestServices().With(messages_), r_,
                                                name),
                  Outcome::Failed);
        EXPECT_EQ(messages_.Texts(), std::vector<QString>{"File is not a Quillmere saved file."});
        EXPECT_EQ(messages_.Calls[0].Kind, platform::MsgKind::Warning);
        // The first round starts with the constructor's tree in r_, so this shows that a refused
        // read leaves none of the old table behind.
        EXPECT_TRUE(r_.Empty());
    }
}

}  // namespace
