#include "platform/fs_probe.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <thread>

#include "../testing/child_processes.h"
#include "../testing/fixture_files.h"
#include "../testing/hung_mount.h"
#include "platform/drives.h"

namespace {

using platform::FileSystemProbe;
using testing_support::HungMount;

class FsProbeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }
    QString Path(const char* name) const { return tmp_.filePath(QLatin1String(name)); }
    QTemporaryDir tmp_;
};

std::vector<std::string> Names(const platform::Subdirectories& list,
                               const std::vector<std::uint32_t>& starts) {
    std::vector<std::string> names;
    for (std::uint32_t start : starts) names.emplace_back(list.Names.data() + start);
    std::sort(names.begin(), names.end());
    return names;
}
std::vector<std::string> Names(const platform::Subdirectories& list) {
    return Names(list, list.Starts);
}

QString Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

}  // namespace

TEST_F(FsProbeTest, AnswersWhatTheFileSystemSays) {
    testing_support::MakeDir(Path("dir").toStdString());
    testing_support::MakeDir(Path("dir/sub").toStdString());
    testing_support::MakeFile(Path("dir/file"), 3);
    ASSERT_EQ(::symlink("sub", Path("dir/link").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::symlink("file", Path("dir/to-file").toLocal8Bit().constData()), 0);
    FileSystemProbe probe;  // one worker for every question

    const auto dir = probe.Stat(Path("dir/link"));
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->Error, 0);
    EXPECT_TRUE(S_ISDIR(dir->Mode));
    EXPECT_EQ(probe.Stat(Path("dir/missing"))->Error, ENOENT);
    EXPECT_TRUE(S_ISREG(probe.Stat(Path("dir/file"))->Mode));
    EXPECT_EQ(probe.OpenDirectory(Path("dir")), 0);
    EXPECT_EQ(probe.OpenDirectory(Path("dir/file")), ENOTDIR);
    EXPECT_EQ(probe.RealPath(Path("dir/link")), QDir(Path("dir/sub")).canonicalPath());
    EXPECT_EQ(probe.RealPath(Path("dir/missing")), QString());
    const auto space = probe.SpaceOf(Path("dir"));
    ASSERT_TRUE(space);
    EXPECT_EQ(space->Error, 0);
    EXPECT_GT(space->ClusterBytes, 0);
    EXPECT_GE(space->FreeBytes, 0);
    const auto list = probe.ListSubdirectories(Path("dir"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Error, 0);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"sub"}));
    EXPECT_EQ(Names(*list, list->Links), (std::vector<std::string>{"link", "to-file"}));
    const auto missing = probe.ListSubdirectories(Path("dir/missing"));
    EXPECT_TRUE(missing->Starts.empty() && missing->Links.empty());
    EXPECT_EQ(missing->Error, ENOENT);
    EXPECT_EQ(probe.Stat(QString(5000, QLatin1Char('a')))->Error, ENAMETOOLONG);
}

// A listing longer than one reply of the worker comes whole.
TEST_F(FsProbeTest, AWideDirectoryIsListedWhole) {
    constexpr int kSubdirectories = 1500;  // names of about 70 KB
    for (int i = 0; i < kSubdirectories; ++i)
        testing_support::MakeDir(Path("d").toStdString() + "-" + std::string(40, 'x') +
                                 std::to_string(i));
    const auto list = FileSystemProbe().ListSubdirectories(tmp_.path());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Starts.size(), static_cast<std::size_t>(kSubdirectories));
}

TEST_F(FsProbeTest, TheTestFileIsMadeOnlyWhereNothingIsAndAlwaysRemoved) {
    const QString taken = Path("FREESPAC.TMP");
    testing_support::MakeFile(taken, 4);
    ASSERT_EQ(::symlink("target", Path("link.TMP").toLocal8Bit().constData()), 0);
    {
        FileSystemProbe probe;
        EXPECT_EQ(probe.CreateTestFile(taken), EEXIST);
        EXPECT_EQ(probe.CreateTestFile(Path("link.TMP")), EEXIST);
        EXPECT_FALSE(QFile::exists(Path("target")));
        EXPECT_EQ(probe.RemoveTestFile(taken), EPERM);  // not the probe's own
        const QString fresh = Path("fresh.TMP");
        ASSERT_EQ(probe.CreateTestFile(fresh), 0);
        EXPECT_EQ(probe.WriteTestByte('Q'), 0);
        EXPECT_EQ(probe.FlushTestFile(), 0);
        EXPECT_EQ(probe.CloseTestFile(), 0);
        EXPECT_EQ(Read(fresh), "Q");
        EXPECT_EQ(probe.RemoveTestFile(fresh), 0);
        EXPECT_FALSE(QFile::exists(fresh));
    }
    EXPECT_TRUE(QFile::exists(taken));

    // The session ends (as when the program is interrupted or killed) with the file still
    // there: the worker removes it.
    const QString left = Path("left.TMP");
    {
        FileSystemProbe probe;
        ASSERT_EQ(probe.CreateTestFile(left), 0);
        EXPECT_EQ(probe.WriteTestByte('Q'), 0);
        EXPECT_TRUE(QFile::exists(left));
    }
    EXPECT_FALSE(QFile::exists(left));

    // Another file has taken the name meanwhile: it is not removed.
    {
        FileSystemProbe probe;
        ASSERT_EQ(probe.CreateTestFile(left), 0);
        ASSERT_EQ(probe.CloseTestFile(), 0);
        ASSERT_TRUE(QFile::rename(left, Path("moved.TMP")));
        testing_support::MakeFile(left, 7);
    }
    EXPECT_EQ(QFileInfo(left).size(), 7);
    EXPECT_TRUE(QFile::exists(Path("moved.TMP")));
}

namespace {

// Whether this process has a child that has ended and not been reaped.
bool HasZombieChild() {
    const auto children = testing_support::ChildrenOfThisProcess();
    return std::any_of(children.begin(), children.end(),
                       [](const testing_support::ChildProcess& c) { return c.State == 'Z'; });
}

// The descriptors open in process pid, by what they are.
std::vector<std::string> Descriptors(int pid) {
    std::vector<std::string> open;
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(folder).entryList(QDir::Files | QDir::System)) {
        char target[256] = {};
        const QByteArray link = QFile::encodeName(folder + QLatin1Char('/') + fd);
        if (::readlink(link.constData(), target, sizeof target - 1) < 0) continue;
        const std::string what = std::string(target).starts_with("socket:") ? "socket" : target;
        open.push_back(fd.toStdString() + ' ' + what);
    }
    std::sort(open.begin(), open.end());
    return open;
}

}  // namespace

// A file system that stops answering: no answer within the limit, the worker left behind
// holds nothing of the program's, later questions below the silent path are not asked
// again, and every worker is reaped once the file system is gone.
TEST_F(FsProbeTest, AFileSystemThatStopsAnsweringIsLeftBehindAndReaped) {
    if (!HungMount::FuseHere()) GTEST_SKIP() << "no /dev/fuse here";
    const QString dead = Path("dead");
    ASSERT_TRUE(QDir().mkpath(dead));
    HungMount mount(dead, HungMount::Kind::Dies);
    if (!mount.Mounted()) GTEST_SKIP() << "FUSE mounts cannot be made here";
    ASSERT_EQ(FileSystemProbe().ListSubdirectories(dead)->Starts.size(), 1u);  // "sub"
    mount.Die();

    EXPECT_EQ(FileSystemProbe().Stat(dead + "/sub"), std::nullopt);
    std::vector<int> behind = platform::ProbeWorkersLeftBehind();
    ASSERT_EQ(behind.size(), 1u);
    const std::vector<std::string> expected = {"0 /dev/null", "1 /dev/null", "2 /dev/null",
                                               "3 socket"};
    EXPECT_EQ(Descriptors(behind[0]), expected);

    platform::ProbeSession run;
    EXPECT_EQ(platform::AskPathKind(run, dead + "/sub/deeper"), platform::PathAnswer::Silent);
    EXPECT_EQ(platform::ProbeWorkersLeftBehind().size(), 1u) << "asked again below";

    // A worker that may hold the test file is not killed: it removes the file once it can.
    FileSystemProbe session;
    EXPECT_EQ(session.CreateTestFile(dead + "/FREESPAC.TMP"), std::nullopt);
    EXPECT_EQ(session.WriteTestByte('Q'), std::nullopt);
    EXPECT_EQ(platform::ProbeWorkersLeftBehind().size(), 2u);

    mount.End();
    QElapsedTimer waited;
    waited.start();
    while (!platform::ProbeWorkersLeftBehind().empty() && waited.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_TRUE(platform::ProbeWorkersLeftBehind().empty());
    EXPECT_FALSE(HasZombieChild());
}

namespace {

// The workers of this process that have not ended.
std::vector<int> ProbeWorkers() {
    std::vector<int> pids;
    for (const testing_support::ChildProcess& c : testing_support::ChildrenOfThisProcess())
        if (c.Name == platform::probe::kWorkerName && c.State != 'Z') pids.push_back(c.Pid);
    return pids;
}

// The workers that have not ended, of those started since earlier was taken.
std::vector<int> StartedSince(const std::vector<int>& earlier) {
    std::vector<int> started;
    for (const int pid : ProbeWorkers())
        if (std::find(earlier.begin(), earlier.end(), pid) == earlier.end()) started.push_back(pid);
    return started;
}

}  // namespace

// The worker is started on the asking thread's processor, so that it runs as soon as the
// first question waits; afterwards both may use every processor the thread could before
// (threads the program starts later take the asking thread's).
TEST_F(FsProbeTest, TheWorkerAndTheAskingThreadKeepEveryProcessor) {
    cpu_set_t usable;
    ASSERT_EQ(::sched_getaffinity(0, sizeof usable, &usable), 0);
    if (CPU_COUNT(&usable) < 2) GTEST_SKIP() << "one processor";
    const std::vector<int> earlier = ProbeWorkers();
    FileSystemProbe probe;
    ASSERT_TRUE(probe.Stat(tmp_.path()));
    cpu_set_t asking;
    ASSERT_EQ(::sched_getaffinity(0, sizeof asking, &asking), 0);
    EXPECT_TRUE(CPU_EQUAL(&asking, &usable));
    const std::vector<int> started = StartedSince(earlier);
    ASSERT_EQ(started.size(), 1u);
    cpu_set_t worker;
    ASSERT_EQ(::sched_getaffinity(started[0], sizeof worker, &worker), 0);
    EXPECT_TRUE(CPU_EQUAL(&worker, &usable));
}

// One worker, started at the session's first question, serves every question of the
// session from any thread and ends with the session; a question that goes unanswered has the
// next one served by a new worker.
TEST_F(FsProbeTest, OneWorkerServesTheSessionAndEndsWithIt) {
    testing_support::MakeDir(Path("a").toStdString());
    // When every test runs in one process, an earlier test's workers may still be ending.
    const std::vector<int> earlier = ProbeWorkers();
    {
        platform::ProbeSession ending;
        EXPECT_EQ(StartedSince(earlier), std::vector<int>{}) << "started before the first question";
        EXPECT_EQ(platform::AskPathKind(ending, tmp_.path()), platform::PathAnswer::Directory);
        const std::vector<int> worker = StartedSince(earlier);
        ASSERT_EQ(worker.size(), 1u);
        EXPECT_EQ(platform::AskPathKind(ending, Path("a")), platform::PathAnswer::Directory);
        EXPECT_EQ(platform::AskDirectory(ending, Path("a")), platform::DirectoryAnswer::Readable);
        EXPECT_GE(platform::FreeBytes(ending, Path("a")), 0);
        EXPECT_FALSE(platform::DriveOf(ending, Path("a")).isEmpty());
        std::thread([this, &ending] {
            EXPECT_EQ(platform::SharedProbe(ending)->ListSubdirectories(tmp_.path())->Starts.size(),
                      1u);
        }).join();
        EXPECT_EQ(StartedSince(earlier), worker);
    }
    EXPECT_EQ(StartedSince(earlier), std::vector<int>{}) << "the worker outlived its session";

    platform::ProbeSession run;
    EXPECT_EQ(platform::AskPathKind(run, Path("a")), platform::PathAnswer::Directory);
    const std::vector<int> worker = StartedSince(earlier);

    if (!HungMount::FuseHere()) GTEST_SKIP() << "no /dev/fuse here";
    const QString dead = Path("dead");
    ASSERT_TRUE(QDir().mkpath(dead));
    HungMount mount(dead, HungMount::Kind::Dies);
    if (!mount.Mounted()) GTEST_SKIP() << "FUSE mounts cannot be made here";
    mount.Die();
    EXPECT_EQ(platform::AskPathKind(run, dead + "/sub"), platform::PathAnswer::Silent);
    EXPECT_EQ(platform::ProbeWorkersLeftBehind(), worker);
    EXPECT_EQ(platform::AskPathKind(run, Path("a")), platform::PathAnswer::Directory);
    EXPECT_EQ(StartedSince(earlier).size(), 2u);  // the one left behind and its successor
}

// A link into a mount that no longer answers beside healthy directories: the listing
// does not follow it, and once it has been asked about, only the link and what lies
// below it count as silent.
TEST_F(FsProbeTest, ALinkIntoADeadMountCostsOnlyItself) {
    if (!HungMount::FuseHere()) GTEST_SKIP() << "no /dev/fuse here";
    const QString dead = Path("dead");
    const QString healthy = Path("healthy");
    ASSERT_TRUE(QDir().mkpath(dead));
    for (const char* d : {"a", "b"}) ASSERT_TRUE(QDir(healthy).mkpath(QLatin1String(d)));
    ASSERT_EQ(::symlink(QFile::encodeName(dead + "/sub").constData(),
                        QFile::encodeName(healthy + "/link").constData()),
              0);
    HungMount mount(dead, HungMount::Kind::Dies);
    if (!mount.Mounted()) GTEST_SKIP() << "FUSE mounts cannot be made here";
    mount.Die();

    platform::ProbeSession run;
    const auto list = platform::SharedProbe(run)->ListSubdirectories(healthy);
    ASSERT_TRUE(list) << "the listing followed the link";
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Names(*list, list->Links), (std::vector<std::string>{"link"}));
    EXPECT_EQ(platform::AskPathKind(run, healthy + "/link"), platform::PathAnswer::Silent);
    EXPECT_EQ(platform::AskPathKind(run, healthy + "/link/deeper"), platform::PathAnswer::Silent);
    EXPECT_EQ(platform::ProbeWorkersLeftBehind().size(), 1u) << "asked again below the link";
    EXPECT_EQ(platform::AskPathKind(run, healthy), platform::PathAnswer::Directory);
    EXPECT_EQ(platform::AskPathKind(run, healthy + "/a"), platform::PathAnswer::Directory);
    EXPECT_EQ(platform::SharedProbe(run)->ListSubdirectories(healthy)->Starts.size(), 2u);
}

// A reading that fails part way: what was read comes with the error of the read.
TEST_F(FsProbeTest, AReadingThatFailsPartWayTellsItsError) {
    if (!HungMount::FuseHere()) GTEST_SKIP() << "no /dev/fuse here";
    const QString failing = Path("failing");
    ASSERT_TRUE(QDir().mkpath(failing));
    HungMount mount(failing, HungMount::Kind::ReadingFails);
    if (!mount.Mounted()) GTEST_SKIP() << "FUSE mounts cannot be made here";
    platform::ProbeSession run;
    const auto list = platform::SharedProbe(run)->ListSubdirectories(failing);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Error, EIO);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"sub"}));
}
