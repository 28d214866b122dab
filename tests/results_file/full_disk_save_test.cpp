// Saves onto a disk that cannot take them whole: they fail with the reason, and the old
// file stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>

#include "../testing/permission_override.h"
#include "../testing/scripted_messages.h"
#include "../testing/small_tmpfs.h"
#include "../testing/state_folder.h"
#include "../testing/test_services.h"
#include "result_fixture.h"
#include "results_file/results_file.h"

namespace {

using tally::Outcome;

constexpr long kDiskBytes = 1024 * 1024;
// Lies between the two larger results: 13 KB fit into the blocks this file already has, 330 KB do
// not. The in-place cases depend on that.
constexpr int kOldBytes = 30000;

// A result of records directories below the start, each with a name of 200 bytes:
// 2 records make 91 bytes, 60 about 13 KB, 1500 about 330 KB.
void BuildOf(tally::DirectoryResult& r, int records) {
    // The start directory is the first record, so the loop begins at 1 and the total is records.
    std::vector<results_testing::Dir> dirs = {{1, "", 1, 4096}};
    for (int i = 1; i < records; ++i) {
        std::string name = std::to_string(i);
        // Pads the number with n to the full length; the leading number keeps the names distinct.
        name.resize(200, 'n');
        dirs.push_back({2, name, i, 4096.0L * i});
    }
    results_testing::BuildResult(r, dirs);
}

// If stat fails, the test is marked as failed and 0 comes back, because st starts zeroed.
ino_t InodeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_ino;
}

TEST(FullDiskSave, FailsWithTheReasonAndKeepsTheOldFileUnlessTheWholeResultFits) {
    struct Case {
        const char* Name;
        int Records;
        long FreeBytes;  // left on the disk before the save, after the old file
        bool InPlace;    // the folder may not be written, the old file may
        bool ReadOnly;
        const char* Reason;  // nullptr: the save succeeds
    };
    const char* const kNoSpace = "No space left on device";
    // Where the folder may be written, the new file needs room beside the old one: 13 KB fail with
    // 8 KB free although the old file holds 30000 bytes. In place, the old file's own blocks are
    // used again, so the same 13 KB succeed with nothing free.
    const Case cases[] = {
        {"a small result on a full disk", 2, 0, false, false, kNoSpace},
        {"13 KB with 8 KB free", 60, 8192, false, false, kNoSpace},
        {"330 KB with 64 KB free", 1500, 65536, false, false, kNoSpace},
        {"a small result with room", 2, 8192, false, false, nullptr},
        {"330 KB with room", 1500, 512 * 1024, false, false, nullptr},
        {"a read-only disk", 2, 512 * 1024, false, true, "Read-only file system"},
        {"in place within the old file's blocks on a full disk", 60, 0, true, false, nullptr},
        {"in place beyond the old file's blocks on a full disk", 1500, 0, true, false, kNoSpace},
        {"in place beyond the old file's blocks with room", 1500, 512 * 1024, true, false, nullptr},
    };
    const testing_support::ScopedStateFolder state;
    const QTemporaryDir dir;
    const QString disk = dir.filePath("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Mounted anew for each case, so no file, fill or mode carries over. The folder has to be
        // made after this, since the mount hides what lies beneath it.
        const testing_support::SmallTmpfs tmpfs(QFile::encodeName(disk).toStdString(), kDiskBytes);
        if (!tmpfs.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
        const QString folder = c.InPlace ? disk + "/locked" : disk;
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + "/old.QMF";
        const QByteArray old(kOldBytes, 'o');
        results_testing::WriteBytes(target, old);
        const ino_t inode = InodeOf(target);
        // Comes after the old file is written, so that FreeBytes is what the save itself finds.
        ASSERT_TRUE(tmpfs.FillLeaving("fill", c.FreeBytes));
        if (c.InPlace) {
            // Only now, as the old file could not have been created in a folder of mode 555. Going
            // read-only comes last for the same reason.
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        }
        if (c.ReadOnly) {
            ASSERT_TRUE(tmpfs.ReadOnly(true));
        }

        tally::DirectoryResult r;
        BuildOf(r, c.Records);
        testing_support::ScriptedMessages messages;
        // Starts as a value that no case expects, so an outcome that was not set cannot pass.
        Outcome outcome = Outcome::Cancelled;
        {
            // Mounting needs root, but root may write despite mode 555, and the save would then
            // not go in place. The override is dropped for the save alone.
            const testing_support::WithoutPermissionOverride asUser;
            outcome = results_file::WriteResultsFile(testing_support::TestServices().With(messages),
                                                     r, target);
        }
        if (c.Reason) {
            EXPECT_EQ(outcome, Outcome::Failed);
            ASSERT_EQ(messages.Calls.size(), 1u);
            EXPECT_EQ(messages.Calls[0].Kind, platform::MsgKind::Error);
            // The message must name the target the user chose and end with the system's reason.
            EXPECT_TRUE(
                messages.Calls[0].Text.endsWith(" create " + target + ". " + c.Reason + "."))
                << messages.Calls[0].Text.toStdString();
            EXPECT_EQ(results_testing::ReadBytes(target), old);
        } else {
            EXPECT_EQ(outcome, Outcome::Done);
            EXPECT_TRUE(messages.Calls.empty());
            // Compares every byte, so a 13 KB result written over the 30000 old bytes must also
            // have been cut to its new length.
            EXPECT_EQ(results_testing::ReadBytes(target),
                      results_testing::Encode(results_testing::RawOf(r)));
        }
        // The fill file lies at the top of the disk, so the locked folder below it lists only the
        // old file.
        const QStringList left =
            c.InPlace ? QStringList{"old.QMF"} : QStringList{"fill", "old.QMF"};
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), left);
        if (c.InPlace) {
            // The same inode shows that the file was written in place and not replaced by another
            // of that name; this holds for the failed save too.
            EXPECT_EQ(InodeOf(target), inode);
        }
    }
}

}  // namespace
