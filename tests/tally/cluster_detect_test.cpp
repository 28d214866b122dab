/*
 * Checks how tally::DetectClusterSize arrives at a cluster size, either from the drop in free
 * space while a one-byte test file exists or from the unit the file system reports. Seven of the
 * tests use a fake file system that serves free-space readings from a queue and logs its
 * operations, so they can pin down the answer, the messages and the order of the steps. A scripted
 * responder stands for a user who can be asked, and a null one makes detection silent. The last
 * two tests work on the real disk through a probe session.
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
// Detection tries this name first and kDirFile only when this one cannot be created. It is the
// fake's RootOf answer, "/mnt/data/", with the file name appended.
const QString kRootFile = QStringLiteral("/mnt/data/FREESPAC.TMP");
const QString kDirFile = QStringLiteral("/mnt/data/photos/FREESPAC.TMP");
const QString kCannotCreate =
    QStringLiteral("Cannot create file on drive, cannot calculate cluster size.");
const QString kInUse = QStringLiteral(
    "Cannot accurately obtain cluster size on drive. (possibly drive in use by another program). "
    "Do you want to try again?");
// Shown when the free space did not fall in five measurements, or could not be read at all. A
// third reading that differs from the first leads to the kInUse question instead.
const QString kUnable = QStringLiteral("Unable to detect cluster size.");

// Free bytes come from a script, one value per reading; every operation is logged.
class FakeFileSystem : public platform::DetectFileSystem {
public:
    // A measurement takes three values: before the file, with the file, after its removal. Running
    // out is a failure in FreeBytes, and the tests that script readings also expect the queue to
    // end empty, so together they fix the exact number of readings.
    std::deque<std::int64_t> Free;
    // -1 stands for a file system that gives no allocation unit.
    std::int64_t Cluster = -1;
    std::set<QString> Existing;  // names that already exist
    std::set<QString> Refusing;  // paths whose folder cannot be written
    bool WriteFails = false;
    // Entries are the operation, followed by a space and the path where one matters. Count and the
    // expected logs depend on this exact text.
    std::vector<QString> Log;

    // Ends in a slash, so a file name can be appended directly.
    QString RootOf(const QString&) override { return QStringLiteral("/mnt/data/"); }
    // Logs before it decides, so a refused attempt still counts as a "create". A taken name and an
    // unwritable folder both answer -1, and the caller cannot tell them apart. Only the latest
    // created path is kept, which is enough because a measurement removes its file before the next
    // one starts.
    int CreateExclusive(const QString& path) override {
        Log.push_back("create " + path);
        if (Existing.count(path) || Refusing.count(path)) return -1;
        created_ = path;
        return 7;
    }
    bool WriteByte(int handle, char) override {
        Log.push_back(QStringLiteral("write"));
        EXPECT_EQ(handle, 7);
        return !WriteFails;
    }
    bool Flush(int) override { return Logged("flush"); }
    bool Close(int) override { return Logged("close"); }
    // Guards other people's files: the path must be the one CreateExclusive last accepted, so
    // removing a name that was merely found there fails the test.
    bool Remove(const QString& path) override {
        Log.push_back("remove " + path);
        EXPECT_EQ(path, created_) << "removed a file it did not create";
        EXPECT_FALSE(Existing.count(path));
        return true;
    }
    void SyncFileSystem(const QString& directory) override { Log.push_back("sync " + directory); }
    std::int64_t FreeBytes(const QString& path) override {
        Log.push_back(QStringLiteral("free"));
        EXPECT_EQ(path, kDir);
        // front() on an empty deque is undefined, so a surplus reading is reported as a failure
        // and answered with -1, the value of a file system that cannot be asked.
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
    bool Logged(const char* what) {
        Log.push_back(QString::fromLatin1(what));
        return true;
    }
    QString created_;
};

// Matching by prefix lets "create " count attempts on any path, while "create " plus a full path
// counts that one file.
int Count(const std::vector<QString>& log, const QString& prefix) {
    return static_cast<int>(std::count_if(log.begin(), log.end(),
                                          [&](const QString& e) { return e.startsWith(prefix); }));
}

constexpr std::int64_t kBig = 5'000'000'000'000;  // beyond 32 bits on purpose
// Measurements made before detection gives up on a busy drive.
constexpr int kMeasurements = 5;

// The three readings of one measurement, times times.
std::deque<std::int64_t> Times(int times, const std::deque<std::int64_t>& readings) {
    std::deque<std::int64_t> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), readings.begin(), readings.end());
    return all;
}

// Joins two scripts into one run of readings. Four changing measurements followed by one that
// settles give 4 * 3 + 3 = 15 values. The first list is taken by value, so it can be extended
// without touching the caller's.
std::deque<std::int64_t> Then(std::deque<std::int64_t> first,
                              const std::deque<std::int64_t>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct MeasureCase {
    const char* name;
    std::deque<std::int64_t> free;  // before, after, again
    bool interactive;
    // No value means that detection offers nothing to put in the field, which differs from the
    // answer "0".
    std::optional<QString> field;
    std::vector<QString> messages;
};

// The answer is the first reading minus the second, accepted when the third equals the first:
// 5,000,000,000,000 down to 4,999,999,995,904 and back gives 4096. A fall of exactly the one byte
// written means there is no rounding up to clusters, hence "0". No fall, or a rise, is measured
// again up to five times, whereas readings of -1 end the attempt after one measurement.
TEST(ClusterDetect, OneMeasurementByTheThreeReadings) {
    const std::vector<MeasureCase> cases = {
        {"fell by a cluster", {kBig, kBig - 4096, kBig}, true, "4096", {}},
        {"fell by a cluster, silent", {kBig, kBig - 32768, kBig}, false, "32768", {}},
        {"fell by exactly the byte", {kBig, kBig - 1, kBig}, true, "0", {}},
        {"fell by exactly the byte, silent", {kBig, kBig - 1, kBig}, false, "0", {}},
        {"did not fall", Times(kMeasurements, {kBig, kBig, kBig}), true, std::nullopt, {kUnable}},
        {"rose", Times(kMeasurements, {4096, 8192, 4096}), true, std::nullopt, {kUnable}},
        {"did not fall at first",
         Then({kBig, kBig, kBig}, {kBig, kBig - 4096, kBig}),
         true,
         "4096",
         {}},
        {"file system cannot be asked", {-1, -1, -1}, false, "0", {}},
        {"file system cannot be asked", {-1, -1, -1}, true, std::nullopt, {kUnable}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedMessages messages;
        FakeFileSystem fs;
        fs.Free = c.free;
        EXPECT_EQ(tally::DetectClusterSize(kDir, tally::kDetectByTestFile,
                                           c.interactive ? &messages : nullptr, fs)
                      .Field,
                  c.field);
        EXPECT_EQ(messages.Texts(), c.messages);
        for (const auto& call : messages.Calls) {
            EXPECT_EQ(call.Kind, MsgKind::Warning);
            EXPECT_EQ(call.Buttons, MsgButtons::Ok);
        }
        EXPECT_TRUE(fs.Free.empty());
        // Every measurement's test file removed.
        EXPECT_EQ(Count(fs.Log, "remove " + kRootFile), Count(fs.Log, "create " + kRootFile));
        // One file is made for three readings, so the script's length gives the number of
        // measurements: 15 values are 5 files, 6 values are 2.
        EXPECT_EQ(Count(fs.Log, "create "), static_cast<int>(c.free.size() / 3));
    }
}

// A busy drive: something else changes the free space between the readings of a
// measurement. Detection measures again, and a call that shows nothing never settles for
// "0" from a file system that answered.
TEST(ClusterDetect, AFreeSpaceThatChangesBetweenTheReadingsIsMeasuredAgain) {
    // The second reading falls by a plausible 4096, but the third falls again instead of returning
    // to the first. The 4096 therefore cannot be credited to the test file, and the measurement is
    // thrown away.
    const std::deque<std::int64_t> changing = {kBig, kBig - 4096, kBig - 8192};
    const QString notMeasured =
        "the cluster size of " + kDir + " could not be measured: its free space ";
    const QString inUse =
        notMeasured + "changed during each of 5 measurements (the drive is in use)";
    const struct {
        const char* name;
        std::deque<std::int64_t> free;
        // The unit is only a fall-back. In "settles at the last" it is 4096 while the measured
        // fall is 16384, and the measured value must win.
        std::int64_t unit;  // the file system's own allocation unit
        QString field;
        int measurements;
        QString note;
    } cases[] = {
        {"settles at the second", Then(changing, {kBig, kBig - 4096, kBig}), 4096, "4096", 2, ""},
        {"settles at the last",
         Then(Times(kMeasurements - 1, changing), {kBig, kBig - 16384, kBig}), 4096, "16384",
         kMeasurements, ""},
        {"never settles: the file system's unit", Times(kMeasurements, changing), 4096, "4096",
         kMeasurements, inUse + "; the file system's unit, 4096, is used."},
        {"never falls: the file system's unit", Times(kMeasurements, {kBig, kBig, kBig}), 2048,
         "2048", kMeasurements,
         notMeasured +
             "did not fall when a test file was written; the file system's unit, 2048, is "
             "used."},
        {"never settles, and no unit", Times(kMeasurements, changing), -1, "0", kMeasurements,
         inUse + "; 0 is used."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFileSystem fs;
        fs.Free = c.free;
        fs.Cluster = c.unit;
        // Given no responder, the detection can show nothing.
        const tally::Detection detected =
            tally::DetectClusterSize(kDir, tally::kDetectByTestFile, nullptr, fs);
        EXPECT_EQ(detected.Field, c.field);
        // The note is empty when a measurement settled. Otherwise it carries the reason and the
        // value used in its place, since a silent detection has no other way to tell.
        EXPECT_EQ(detected.Note, c.note);
        EXPECT_TRUE(fs.Free.empty());
        EXPECT_EQ(Count(fs.Log, "create "), c.measurements);
        EXPECT_EQ(Count(fs.Log, "remove "), c.measurements);
    }
}

TEST(ClusterDetect, TestFileIsOnTheDiskBeforeTheSecondReadingAndGoneBeforeTheThird) {
    testing_support::ScriptedMessages messages;
    FakeFileSystem fs;
    // 100000 - 97952 = 2048, and the third reading is back at 100000, so one measurement is
    // enough.
    fs.Free = {100000, 100000 - 2048, 100000};
    EXPECT_EQ(tally::DetectClusterSize(kDir, tally::kDetectByTestFile, &messages, fs).Field,
              "2048");
    // The order matters. Without the flush and close before the second reading, a file system that
    // delays allocation might not show the fall yet. Without the sync after the removal, the freed
    // space might be missing from the third reading, and the drive would look busy.
    const std::vector<QString> expected = {
        "free", "create " + kRootFile, "write",        "flush", "close",
        "free", "remove " + kRootFile, "sync " + kDir, "free"};
    EXPECT_EQ(fs.Log, expected);
}

// The question comes only after five measurements in a row were disturbed, not after each one. Yes
// starts a fresh round of up to five, and No ends without a value. In the last case the third
// reading is off by a single byte, once up and once down, which already counts as disturbed; two
// full rounds use 30 readings and ask twice.
TEST(ClusterDetect, QuestionWhenSomethingElseChangedTheFreeSpace) {
    struct Case {
        const char* name;
        std::vector<MsgAnswer> answers;
        std::deque<std::int64_t> free;
        std::optional<QString> field;
        int questions;
    };
    const std::vector<Case> cases = {
        {"No ends, field unchanged",
         {MsgAnswer::No},
         Times(kMeasurements, {kBig, kBig - 4096, kBig + 4096}),
         std::nullopt,
         1},
        {"Yes measures again",
         {MsgAnswer::Yes},
         Then(Times(kMeasurements, {kBig, kBig - 4096, kBig + 4096}), {kBig, kBig - 4096, kBig}),
         "4096",
         1},
        {"Yes, then No",
         {MsgAnswer::Yes, MsgAnswer::No},
         Then(Times(kMeasurements, {kBig, kBig - 4096, kBig + 1}),
              Times(kMeasurements, {kBig, kBig - 4096, kBig - 1})),
         std::nullopt,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedMessages messages;
        messages.Script(c.answers);
        FakeFileSystem fs;
        fs.Free = c.free;
        EXPECT_EQ(tally::DetectClusterSize(kDir, tally::kDetectByTestFile, &messages, fs).Field,
                  c.field);
        // Also shows that No is final: a further warning after it would raise the number of calls.
        ASSERT_EQ(static_cast<int>(messages.Calls.size()), c.questions);
        for (const auto& call : messages.Calls) {
            EXPECT_EQ(call.Text, kInUse);
            EXPECT_EQ(call.Kind, MsgKind::Confirmation);
            EXPECT_EQ(call.Buttons, MsgButtons::YesNo);
            EXPECT_EQ(call.HelpContext, 0);
        }
        EXPECT_TRUE(fs.Free.empty());
        EXPECT_EQ(Count(fs.Log, "create "), Count(fs.Log, "remove "));
    }
}

// Told with a window; without one, the file system's own unit, "0" when it gives none.
TEST(ClusterDetect, TestFileThatCannotBeMade) {
    // The interactive cases are given a unit of 4096 as well, yet expect "0": with a window the
    // user is warned and the unit is not used. The silent cases take the unit without a message.
    struct Case {
        const char* name;
        std::set<QString> existing, refusing;
        bool writeFails;
        bool interactive;
        std::int64_t unit;
        QString field;
    };
    const std::vector<Case> cases = {
        {"read-only file system", {}, {kRootFile, kDirFile}, false, true, 4096, "0"},
        {"read-only file system, silent", {}, {kRootFile, kDirFile}, false, false, 4096, "4096"},
        {"read-only file system, silent, no unit",
         {},
         {kRootFile, kDirFile},
         false,
         false,
         -1,
         "0"},
        {"both names taken", {kRootFile, kDirFile}, {}, false, true, 4096, "0"},
        {"no room for the byte", {}, {}, true, true, 4096, "0"},
        {"no room for the byte, silent", {}, {}, true, false, 1024, "1024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScriptedMessages messages;
        FakeFileSystem fs;
        // One reading is enough, because the free space is read before the file is created and
        // detection stops at the failure. A second reading would find the queue empty and fail.
        fs.Free = {kBig};
        fs.Existing = c.existing;
        fs.Refusing = c.refusing;
        fs.WriteFails = c.writeFails;
        fs.Cluster = c.unit;
        EXPECT_EQ(tally::DetectClusterSize(kDir, tally::kDetectByTestFile,
                                           c.interactive ? &messages : nullptr, fs)
                      .Field,
                  c.field);
        const std::vector<QString> expected =
            c.interactive ? std::vector<QString>{kCannotCreate} : std::vector<QString>{};
        EXPECT_EQ(messages.Texts(), expected);
        for (const auto& call : messages.Calls) EXPECT_EQ(call.Kind, MsgKind::Warning);
        // After a failed write the file already exists, so it must still be removed. When creation
        // itself failed there is nothing of detection's own to remove.
        EXPECT_EQ(Count(fs.Log, "remove "), c.writeFails ? 1 : 0);
        EXPECT_TRUE(fs.Free.empty());
    }
}

// A taken name in the root is not an error. Detection moves on to the directory itself and
// completes a normal measurement there, without touching the file it found.
TEST(ClusterDetect, ExistingTestFileInTheRootIsLeftAloneAndTheDirectoryUsed) {
    testing_support::ScriptedMessages messages;
    FakeFileSystem fs;
    fs.Free = {kBig, kBig - 4096, kBig};
    fs.Existing = {kRootFile};
    EXPECT_EQ(tally::DetectClusterSize(kDir, tally::kDetectByTestFile, &messages, fs).Field,
              "4096");
    EXPECT_EQ(Count(fs.Log, "create " + kDirFile), 1);
    EXPECT_EQ(Count(fs.Log, "remove " + kDirFile), 1);
    EXPECT_EQ(Count(fs.Log, "remove " + kRootFile), 0);
}

TEST(ClusterDetect, GetFromOsAndItsFallBack) {
    testing_support::ScriptedMessages messages;
    {
        FakeFileSystem fs;
        fs.Cluster = 2048;
        EXPECT_EQ(tally::DetectClusterSize(kDir, tally::kDetectFromOS, &messages, fs).Field,
                  "2048");
        // The whole log is compared: when the file system answers, no free space is read and no
        // test file is made.
        EXPECT_EQ(fs.Log, std::vector<QString>{"cluster"});
    }
    {
        FakeFileSystem fs;  // the file system cannot be asked: the test file measures
        fs.Cluster = -1;
        fs.Free = {kBig, kBig - 8192, kBig};
        EXPECT_EQ(tally::DetectClusterSize(kDir, tally::kDetectFromOS, nullptr, fs).Field, "8192");
        EXPECT_EQ(Count(fs.Log, "create " + kRootFile), 1);
    }
    EXPECT_TRUE(messages.Calls.empty());
}

// The real file system of the test's own directory.
TEST(ClusterDetect, RealFileSystemGivesItsAllocationUnit) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct statvfs st {};
    ASSERT_EQ(::statvfs(QFile::encodeName(dir.path()).constData(), &st), 0);
    // f_frsize is the unit in which statvfs counts blocks. f_bsize is the preferred transfer size
    // and may differ from it.
    const QString unit = QString::number(st.f_frsize);
    testing_support::ScriptedMessages messages;
    platform::ProbeSession probe;

    EXPECT_EQ(tally::DetectClusterSize(probe, dir.path(), tally::kDetectFromOS, &messages).Field,
              unit);

    const QString root = platform::PosixDetectFileSystem(probe).RootOf(dir.path());
    ASSERT_FALSE(root.isEmpty());
    // The root lies outside the temporary directory and may already hold a file of this name, so
    // the test compares before and after instead of demanding that it be absent.
    const bool rootFileBefore = QFile::exists(root + "FREESPAC.TMP");
    // Other programs may write to this disk meanwhile; then the silent answer is the unit
    // too, with a note, and never "0".
    const tally::Detection measured =
        tally::DetectClusterSize(probe, dir.path(), tally::kDetectByTestFile, nullptr);
    ASSERT_TRUE(measured.Field.has_value());
    EXPECT_NE(*measured.Field, "0");
    // A note means that the file system's unit was used, so the value must equal it. Without a
    // note the value is a measured fall on a live disk, and only "not 0" is required.
    if (!measured.Note.isEmpty()) {
        EXPECT_EQ(*measured.Field, unit) << measured.Note.toStdString();
    }
    EXPECT_TRUE(messages.Calls.empty());
    EXPECT_EQ(QFile::exists(root + "FREESPAC.TMP"), rootFileBefore);
    // The temporary directory started out empty, so here absence can be demanded outright.
    EXPECT_FALSE(QFile::exists(dir.filePath("FREESPAC.TMP")));
}

// Checks on the real disk the promise that the fake only imitates: a name that exists in any form
// gives -1 and is left as it was.
TEST(ClusterDetect, RealCreationNeverOpensAnExistingNameOrFollowsALink) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::ProbeSession probe;
    platform::PosixDetectFileSystem fs(probe);
    const QString file = dir.filePath("FREESPAC.TMP");
    {
        // The inner scope closes the file, so "keep" has been written out before CreateExclusive
        // tries the same name.
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("keep");
    }
    EXPECT_EQ(fs.CreateExclusive(file), -1);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep");

    const QString link = dir.filePath("link.TMP");
    // A dangling link is the hard case: a check that follows links would call the name free, and a
    // plain creating open would then make the target. The check that the target is still absent
    // covers this.
    ASSERT_TRUE(QFile::link(dir.filePath("target"), link));  // dangling
    EXPECT_EQ(fs.CreateExclusive(link), -1);
    EXPECT_FALSE(QFile::exists(dir.filePath("target")));

    const QString fresh = dir.filePath("fresh.TMP");
    const int handle = fs.CreateExclusive(fresh);
    ASSERT_GE(handle, 0);
    // The chain stops at the first failure. The size of 1 checked next shows that the byte reached
    // the file.
    EXPECT_TRUE(fs.WriteByte(handle, 'Q') && fs.Flush(handle) && fs.Close(handle));
    EXPECT_EQ(QFileInfo(fresh).size(), 1);
    EXPECT_TRUE(fs.Remove(fresh));
    EXPECT_FALSE(QFile::exists(fresh));
}

}  // namespace
