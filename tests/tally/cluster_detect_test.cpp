/*
 * Checks how the cluster size of a drive is found: the file system is asked, or a one-byte file is
 * written and free space is read before, with and after it. A fall in free space that the removal
 * undoes is the size; one that is not undone means something else used the drive. The scripted
 * tests run DetectClusterSize on a fake that hands out readings in order and logs the steps, and
 * the last two use real temporary folders. The answer is text for a field: a size, "0" when none
 * was found, or no value when the field is to stay as it is.
 */
#include "tally/cluster_detect.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <deque>
#include <set>

#include "../testing/scripted_messages.h"
#include "platform/detect_file_system.h"

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgKind;

const QString kDir = QStringLiteral("/mnt/data/photos");
const QString kRootFile = QStringLiteral("/mnt/data/FREESPAC.TMP");
const QString kDirFile = QStringLiteral("/mnt/data/photos/FREESPAC.TMP");
const QString kCannotCreate =
    QStringLiteral("Cannot create file on drive, cannot calculate cluster size.");
const QString kInUse = QStringLiteral(
    "Cannot accurately obtain cluster size on drive. (possibly drive in use by another program). "
    "Do you want to try again?");
const QString kUnable = QStringLiteral("Unable to detect cluster size.");

// Free bytes come from a script, one value per reading; every operation is logged.
class FakeFileSystem : public platform::DetectFileSystem {
public:
    // Taken from the front. Where a test finds it empty afterwards, no scripted reading was
    // skipped.
    std::deque<std::int64_t> Free;
    // -1 says the file system cannot be asked, which sends the detection on to the test file.
    std::int64_t Cluster = -1;
    std::set<QString> Existing;  // names that already exist
    std::set<QString> Refusing;  // paths whose folder cannot be written
    bool WriteFails = false;
    std::vector<QString> Log;

    // Ends with a slash, so the file name can be appended directly to give kRootFile.
    QString RootOf(const QString&) override { return QStringLiteral("/mnt/data/"); }
    int CreateExclusive(const QString& path) override {
        Log.push_back("create " + path);
        // A taken name and an unwritable folder fail alike, and before created_ is set, so a later
        // removal of such a path is reported.
        if (Existing.count(path) || Refusing.count(path)) return -1;
        created_ = path;
        // A handle of zero or more means success; this one is distinctive enough for WriteByte to
        // notice a wrong handle.
        return 7;
    }
    bool WriteByte(int handle, char) override {
        Log.push_back(QStringLiteral("write"));
        EXPECT_EQ(handle, 7);
        // A failed write leaves the file in existence, so the caller still has to remove it.
        return !WriteFails;
    }
    bool Flush(int) override { return Logged("flush"); }
    bool Close(int) override { return Logged("close"); }
    bool Remove(const QString& path) override {
        Log.push_back("remove " + path);
        // Protects files that were there before: only the path created last may be removed.
        EXPECT_EQ(path, created_) << "removed a file it did not create";
        EXPECT_FALSE(Existing.count(path));
        return true;
    }
    void SyncFileSystem(const QString& directory) override { Log.push_back("sync " + directory); }
    std::int64_t FreeBytes(const QString& path) override {
        Log.push_back(QStringLiteral("free"));
        EXPECT_EQ(path, kDir);
        // Reports the surplus reading but still returns a value, so the detection can finish and
        // an empty deque is never popped.
        if (Free.empty()) {
            ADD_FAILURE() << "more free-space readings than scripted";
            return -1;
        }
        const auto value = Free.front();
        Free.pop_front();
        return value;
    }
    std::int64_t ClusterBytes(const QString& path) override {
        Log.push_back(QStringLiteral("cluster"));
        EXPECT_EQ(path, kDir);
        return Cluster;
    }

private:
    // Serves the steps that cannot fail in this fake.
    bool Logged(const char* what) {
        Log.push_back(QString::fromLatin1(what));
        return true;
    }
    // Path of the latest successful creation; empty until there is one.
    QString created_;
};

// Counts by prefix: "remove " alone counts removals of whatever path, and with a path added only
// those of that path.
int Count(const std::vector<QString>& log, const QString& prefix) {
    return static_cast<int>(std::count_if(log.begin(), log.end(),
                                          [&](const QString& e) { return e.startsWith(prefix); }));
}

constexpr std::int64_t kBig = 5'000'000'000'000;  // beyond 32 bits on purpose

struct MeasureCase {
    const char* name;
    std::deque<std::int64_t> free;  // before, after, again
    bool interactive;
    // No value leaves the field as it was, whereas "0" is an answer in its own right.
    std::optional<QString> field;
    std::vector<QString> messages;
};

TEST(ClusterDetect, OneMeasurementByTheThreeReadings) {
    // In the first case free space falls by 4096 and returns to its first value, so the size is
    // 4096. A fall of exactly 1 is the byte itself and tells nothing about clusters, hence "0".
    // Without a fall, an interactive run warns and gives no value, while a silent one gives "0". A
    // silent run cannot ask about interference either, so a third reading of kBig - 8192 also ends
    // in "0".
    const std::vector<MeasureCase> cases = {
        {"fell by a cluster", {kBig, kBig - 4096, kBig}, true, "4096", {}},
        {"fell by a cluster, silent", {kBig, kBig - 32768, kBig}, false, "32768", {}},
        {"fell by exactly the byte", {kBig, kBig - 1, kBig}, true, "0", {}},
        {"fell by exactly the byte, silent", {kBig, kBig - 1, kBig}, false, "0", {}},
        {"did not fall", {kBig, kBig, kBig}, true, std::nullopt, {kUnable}},
        {"did not fall, silent", {kBig, kBig, kBig}, false, "0", {}},
        {"rose", {4096, 8192, 4096}, true, std::nullopt, {kUnable}},
        {"changed by something else, silent", {kBig, kBig - 4096, kBig - 8192}, false, "0", {}},
        {"file system cannot be asked", {-1, -1, -1}, false, "0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedMessages messages;
        FakeFileSystem fs;
        fs.Free = c.free;
        EXPECT_EQ(tally::DetectClusterSize(kDir, tally::kDetectByTestFile, c.interactive, fs),
                  c.field);
        EXPECT_EQ(messages.Texts(), c.messages);
        for (const auto& call : messages.Calls) {
            EXPECT_EQ(call.Kind, MsgKind::Warning);
            EXPECT_EQ(call.Buttons, MsgButtons::Ok);
        }
        EXPECT_TRUE(fs.Free.empty());
        // Whatever the readings were, even all -1, the test file is removed exactly once.
        EXPECT_EQ(Count(fs.Log, "remove " + kRootFile), 1);
    }
}

TEST(ClusterDetect, TestFileIsOnTheDiskBeforeTheSecondReadingAndGoneBeforeTheThird) {
    testing_support::ScriptedMessages messages;
    FakeFileSystem fs;
    fs.Free = {100000, 100000 - 2048, 100000};
    EXPECT_EQ(tally::DetectClusterSize(kDir, tally::kDetectByTestFile, true, fs), "2048");
    // The order matters. Without flush and close before the second reading, the byte might not yet
    // count as used space; without the sync after the removal, the third reading might still
    // include it.
    const std::vector<QString> expected = {
        "free", "create " + kRootFile, "write",        "flush", "close",
        "free", "remove " + kRootFile, "sync " + kDir, "free"};
    EXPECT_EQ(fs.Log, expected);
}

TEST(ClusterDetect, QuestionWhenSomethingElseChangedTheFreeSpace) {
    struct Case {
        const char* name;
        std::vector<MsgAnswer> answers;
        std::deque<std::int64_t> free;
        std::optional<QString> field;
        int questions;
    };
    // A third reading other than the first makes the fall of 4096 unreliable, and a single byte is
    // enough: kBig + 1 and kBig - 1 both lead to the question. Yes starts over with three fresh
    // readings, so those cases script six values.
    const std::vector<Case> cases = {
        {"No ends, field unchanged",
         {MsgAnswer::No},
         {kBig, kBig - 4096, kBig + 4096},
         std::nullopt,
         1},
        {"Yes measures again",
         {MsgAnswer::Yes},
         {kBig, kBig - 4096, kBig + 4096, kBig, kBig - 4096, kBig},
         "4096",
         1},
        {"Yes, then No",
         {MsgAnswer::Yes, MsgAnswer::No},
         {kBig, kBig - 4096, kBig + 1, kBig, kBig - 4096, kBig - 1},
         std::nullopt,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedMessages messages;
        messages.Script(c.answers);
        FakeFileSystem fs;
        fs.Free = c.free;
        EXPECT_EQ(tally::DetectClusterSize(kDir, tally::kDetectByTestFile, true, fs), c.field);
        ASSERT_EQ(static_cast<int>(messages.Calls.size()), c.questions);
        for (const auto& call : messages.Calls) {
            EXPECT_EQ(call.Text, kInUse);
            EXPECT_EQ(call.Kind, MsgKind::Confirmation);
            EXPECT_EQ(call.Buttons, MsgButtons::YesNo);
            EXPECT_EQ(call.HelpContext, 0);
        }
        EXPECT_TRUE(fs.Free.empty());
        // No name is blocked here, so each creation succeeds, and equal counts mean that each
        // attempt removed its own file, including one ended by No.
        EXPECT_EQ(Count(fs.Log, "create "), Count(fs.Log, "remove "));
    }
}

TEST(ClusterDetect, TestFileThatCannotBeMadeGivesZero) {
    struct Case {
        const char* name;
        std::set<QString> existing, refusing;
        bool writeFails;
        bool interactive;
    };
    // For creation to fail, both the root and the directory must refuse; blocking the root alone
    // would just move the test file to the directory.
    const std::vector<Case> cases = {
        {"read-only file system", {}, {kRootFile, kDirFile}, false, true},
        {"read-only file system, silent", {}, {kRootFile, kDirFile}, false, false},
        {"both names taken", {kRootFile, kDirFile}, {}, false, true},
        {"no room for the byte", {}, {}, true, true},
        {"no room for the byte, silent", {}, {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedMessages messages;
        FakeFileSystem fs;
        // One reading is all that may be used, since creation or writing fails before the second.
        // The fake reports a further one as a failure.
        fs.Free = {kBig};
        fs.Existing = c.existing;
        fs.Refusing = c.refusing;
        fs.WriteFails = c.writeFails;
        // The answer is "0" even when interactive, unlike a measurement without a fall, which
        // leaves the field alone.
        EXPECT_EQ(tally::DetectClusterSize(kDir, tally::kDetectByTestFile, c.interactive, fs), "0");
        const std::vector<QString> expected =
            c.interactive ? std::vector<QString>{kCannotCreate} : std::vector<QString>{};
        EXPECT_EQ(messages.Texts(), expected);
        for (const auto& call : messages.Calls) EXPECT_EQ(call.Kind, MsgKind::Warning);
        // After a failed write the file exists and has to go. Where creation failed there is
        // nothing of its own to remove.
        EXPECT_EQ(Count(fs.Log, "remove "), c.writeFails ? 1 : 0);
        EXPECT_TRUE(fs.Free.empty());
    }
}

TEST(ClusterDetect, ExistingTestFileInTheRootIsLeftAloneAndTheDirectoryUsed) {
    testing_support::ScriptedMessages messages;
    FakeFileSystem fs;
    fs.Free = {kBig, kBig - 4096, kBig};
    fs.Existing = {kRootFile};
    EXPECT_EQ(tally::DetectClusterSize(kDir, tally::kDetectByTestFile, true, fs), "4096");
    EXPECT_EQ(Count(fs.Log, "create " + kDirFile), 1);
    EXPECT_EQ(Count(fs.Log, "remove " + kDirFile), 1);
    // The file in the root belongs to someone else, so removing it would destroy their data.
    EXPECT_EQ(Count(fs.Log, "remove " + kRootFile), 0);
}

TEST(ClusterDetect, GetFromOsAndItsFallBack) {
    testing_support::ScriptedMessages messages;
    {
        FakeFileSystem fs;
        fs.Cluster = 2048;
        EXPECT_EQ(tally::DetectClusterSize(kDir, tally::kDetectFromOS, true, fs), "2048");
        // The log holds this one call, so no file was made and no free space was read.
        EXPECT_EQ(fs.Log, std::vector<QString>{"cluster"});
    }
    {
        FakeFileSystem fs;  // the file system cannot be asked: the test file measures
        fs.Cluster = -1;
        fs.Free = {kBig, kBig - 8192, kBig};
        EXPECT_EQ(tally::DetectClusterSize(kDir, tally::kDetectFromOS, false, fs), "8192");
        EXPECT_EQ(Count(fs.Log, "create " + kRootFile), 1);
    }
    EXPECT_TRUE(messages.Calls.empty());
}

// The real file system of the test's own directory.
TEST(ClusterDetect, RealFileSystemGivesItsAllocationUnit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct statvfs st {};
    // f_frsize is the unit in which statvfs counts blocks; f_bsize may differ from it, so it would
    // not do for this comparison.
    ASSERT_EQ(::statvfs(QFile::encodeName(dir.path()).constData(), &st), 0);
    const QString unit = QString::number(st.f_frsize);
    testing_support::ScriptedMessages messages;

    EXPECT_EQ(tally::DetectClusterSize(dir.path(), tally::kDetectFromOS, true), unit);

    const QString root = platform::PosixDetectFileSystem().RootOf(dir.path());
    ASSERT_FALSE(root.isEmpty());
    // The root may already hold such a file or may refuse a new one. The test therefore notes the
    // state now and asks only that it is the same afterwards.
    const bool rootFileBefore = QFile::exists(root + "FREESPAC.TMP");
    // Other programs may write to this disk meanwhile; then the silent answer is "0".
    const auto measured = tally::DetectClusterSize(dir.path(), tally::kDetectByTestFile, false);
    ASSERT_TRUE(measured.has_value());
    EXPECT_TRUE(*measured == unit || *measured == "0") << measured->toStdString();
    EXPECT_TRUE(messages.Calls.empty());
    EXPECT_EQ(QFile::exists(root + "FREESPAC.TMP"), rootFileBefore);
    EXPECT_FALSE(QFile::exists(dir.filePath("FREESPAC.TMP")));
}

TEST(ClusterDetect, RealCreationNeverOpensAnExistingNameOrFollowsALink) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::PosixDetectFileSystem fs;
    const QString file = dir.filePath("FREESPAC.TMP");
    {
        // The inner block closes the file, so its content is written out before the creation is
        // tried.
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("keep");
    }
    EXPECT_EQ(fs.CreateExclusive(file), -1);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The old content shows that the refused call did not truncate the file either.
    EXPECT_EQ(kept.readAll(), "keep");

    const QString link = dir.filePath("link.TMP");
    // The target does not exist, so a creation that followed the link would bring it into being.
    // Its absence afterwards shows that the link itself counted as a taken name.
    ASSERT_TRUE(QFile::link(dir.filePath("target"), link));  // dangling
    EXPECT_EQ(fs.CreateExclusive(link), -1);
    EXPECT_FALSE(QFile::exists(dir.filePath("target")));

    const QString fresh = dir.filePath("fresh.TMP");
    const int handle = fs.CreateExclusive(fresh);
    ASSERT_GE(handle, 0);
    // Runs from left to right and stops at the first failure. The size is read after the close,
    // when the byte has been handed over.
    EXPECT_TRUE(fs.WriteByte(handle, 'Q') && fs.Flush(handle) && fs.Close(handle));
    EXPECT_EQ(QFileInfo(fresh).size(), 1);
    EXPECT_TRUE(fs.Remove(fresh));
    EXPECT_FALSE(QFile::exists(fresh));
}

}  // namespace
