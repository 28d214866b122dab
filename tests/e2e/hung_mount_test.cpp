// Mounts that never answer (FUSE file systems: one whose statfs hangs, one that answers
// while it is mounted and then never again, as a stale network mount does) as the working
// directory, as the start directory, inside the walked tree and under a saved result. Each
// run has its output piped and is waited for until both pipes end; once the mounts are
// gone, nothing the program started is left (the test adopts the program's orphans).
#include "../testing/hung_mount.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <future>
#include <memory>

#include "../testing/child_processes.h"
#include "../testing/test_services.h"
#include "piped_run.h"
#include "results_file/results_file.h"

namespace {

using testing_support::HungMount;

class HungMountTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HungMount::FuseHere()) GTEST_SKIP() << "no /dev/fuse here";
        ASSERT_TRUE(dir_.isValid());
        // The program's children that outlive it come to this process, so that they are seen.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }
    QString Path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
    HungMount& Mount(const char* name, HungMount::Kind kind) {
        EXPECT_TRUE(QDir().mkpath(Path(name)));
        mounts_.push_back(std::make_unique<HungMount>(Path(name), kind));
        return *mounts_.back();
    }
    bool AllMounted() const {
        for (const auto& m : mounts_)
            if (!m->Mounted()) return false;
        return true;
    }
    // Once the mounts are gone, every process the program left behind ends at once.
    void ExpectNothingLeftOnceUnmounted() {
        for (const auto& m : mounts_) m->End();
        QElapsedTimer waited;
        waited.start();
        auto left = testing_support::ChildrenOfThisProcess();
        while (!left.empty() && waited.elapsed() < 5000) {
            while (::waitpid(-1, nullptr, WNOHANG) > 0) {
            }
            QThread::msleep(20);
            left = testing_support::ChildrenOfThisProcess();
        }
        EXPECT_TRUE(left.empty()) << left.size() << " processes of the program left";
    }
    tally::DirectoryResult Saved(const QString& file) const {
        tally::DirectoryResult r;
        EXPECT_EQ(results_file::ReadResultsFile(testing_support::TestServices().Get(), r, file),
                  tally::Outcome::Done);
        return r;
    }

    QTemporaryDir dir_;
    std::vector<std::unique_ptr<HungMount>> mounts_;
};

// A mount inside the tree is counted as a directory and not entered, whichever way it hangs
// and whichever way the walk counts (space on disk asks nothing of what is mounted).
TEST_F(HungMountTest, AMountInsideTheTreeIsCountedAndNotEntered) {
    ASSERT_TRUE(QDir().mkpath(Path("tree/kept")));
    Mount("elsewhere", HungMount::Kind::StatfsHangs);
    Mount("tree/statfs", HungMount::Kind::StatfsHangs);
    HungMount& dies = Mount("tree/stale", HungMount::Kind::Dies);
    if (!AllMounted()) GTEST_SKIP() << "FUSE mounts cannot be made here (python3-fusepy, fuse3)";
    dies.Die();

    const QString saved = Path("walk.qmf");
    for (const QStringList& counting : {QStringList{}, QStringList{"--disk-usage"}}) {
        const e2e::PipedRun run =
            e2e::RunPiped(counting + QStringList{"-V" + saved, "-X", Path("tree")});
        ASSERT_TRUE(run.Ended) << "the walk hung on a mount " << counting.join(' ').toStdString();
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        const tally::DirectoryResult r = Saved(saved);
        ASSERT_EQ(r.LastIndex(), 3);  // the start directory, kept and the two mounts
        for (std::int32_t i = 1; i <= 3; ++i) {
            const tally::TDirRecord& rec = r.Record(i);
            EXPECT_LT(rec.LastChild, rec.FirstChild) << i;  // neither entered nor holding anything
            EXPECT_EQ(rec.OwnFiles, 0) << i;
        }
    }
    const e2e::PipedRun listed = e2e::RunPiped({"--disk-usage", "--format=csv", Path("tree")});
    ASSERT_TRUE(listed.Ended) << "the listing hung on a mount";
    EXPECT_EQ(listed.ExitCode, 0) << listed.Err.toStdString();
    ExpectNothingLeftOnceUnmounted();
}

// The start directory does not answer: the run names its drive and fails, also when the
// cluster size is to be detected first, and a statfs that alone hangs costs only the free
// space of the result.
TEST_F(HungMountTest, AStartDirectoryThatDoesNotAnswerEndsTheRunWithTheDrivesName) {
    HungMount& dies = Mount("dead", HungMount::Kind::Dies);
    Mount("statfs", HungMount::Kind::StatfsHangs);
    if (!AllMounted()) GTEST_SKIP() << "FUSE mounts cannot be made here (python3-fusepy, fuse3)";
    dies.Die();

    const QString saved = Path("dead.qmf");
    const e2e::PipedRun dead = e2e::RunPiped({"-E", "-U", "-V" + saved, "-X", Path("dead")});
    ASSERT_TRUE(dead.Ended) << "the run hung on the dead start directory";
    EXPECT_EQ(dead.ExitCode, 1);
    EXPECT_EQ(dead.Err, "Error: Cannot Access Drive " + Path("dead") + ".\n");
    EXPECT_FALSE(QFile::exists(saved));

    const QString statfs = Path("statfs.qmf");
    const e2e::PipedRun slow = e2e::RunPiped({"-V" + statfs, "-X", Path("statfs")});
    ASSERT_TRUE(slow.Ended) << "the run hung on the free space";
    EXPECT_EQ(slow.ExitCode, 0) << slow.Err.toStdString();
    EXPECT_EQ(Saved(statfs).LastIndex(), 0);
    ExpectNothingLeftOnceUnmounted();
}

// Every file the command line names on a mount that does not answer ends the run with
// the mount's name, before anything is read, walked or written. The runs are made at once.
TEST_F(HungMountTest, EveryFileNamedOnADeadMountEndsTheRunWithItsDrive) {
    ASSERT_TRUE(QDir().mkpath(Path("tree/sub")));
    HungMount& dies = Mount("dead", HungMount::Kind::Dies);
    if (!AllMounted()) GTEST_SKIP() << "FUSE mounts cannot be made here (python3-fusepy, fuse3)";
    const QString healthy = Path("healthy.qmf");
    ASSERT_EQ(e2e::RunPiped({"-V" + healthy, Path("tree")}).ExitCode, 0);
    dies.Die();

    const QString dead = Path("dead");
    const QString out = "-V" + Path("out.qmf");  // never written
    const QStringList cases[] = {
        {"-V" + dead + "/x.qmf", Path("tree")},
        {"--format=csv", "-V" + dead + "/x.csv", Path("tree")},
        {"--export=" + dead + "/e.json", Path("tree")},
        {"-C" + dead + "/a.qmf", out},
        {"-C" + healthy, "-C" + dead + "/b.qmf", out},
        {"--exclude-from=" + dead + "/list", out, Path("tree")},
        {"--combine=" + dead + "/top.qmf", healthy, out},
        {"--combine=" + healthy, dead + "/sub.qmf", out},
        {dead + "/r.qmf", out},
        {dead + "/export.json", out},
    };
    std::vector<std::future<e2e::PipedRun>> runs;
    for (const QStringList& c : cases)
        runs.push_back(std::async(std::launch::async, [c] { return e2e::RunPiped(c); }));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const e2e::PipedRun run = runs[i].get();
        const std::string given = cases[i].join(' ').toStdString();
        ASSERT_TRUE(run.Ended) << "the run hung: " << given;
        EXPECT_EQ(run.ExitCode, 1) << given;
        EXPECT_EQ(run.Err, "Error: Cannot Access Drive " + dead + ".\n") << given;
        EXPECT_EQ(run.Out, QString()) << given;
    }
    EXPECT_FALSE(QFile::exists(Path("out.qmf")));
    ExpectNothingLeftOnceUnmounted();
}

// The working directory does not answer: the run names its drive, and the walk of a
// directory elsewhere is still made and saved.
TEST_F(HungMountTest, AWorkingDirectoryThatDoesNotAnswerIsNamedAndTheWalkStillMade) {
    ASSERT_TRUE(QDir().mkpath(Path("healthy/a")));
    HungMount& dies = Mount("dead", HungMount::Kind::Dies);
    if (!AllMounted()) GTEST_SKIP() << "FUSE mounts cannot be made here (python3-fusepy, fuse3)";
    // Entered while it answers; this process does nothing with its working directory until
    // it leaves it again.
    const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(back, 0);
    ASSERT_EQ(::chdir(QFile::encodeName(Path("dead")).constData()), 0);
    dies.Die();
    const QString saved = Path("healthy.qmf");
    const e2e::PipedRun run = e2e::RunPiped({"-V" + saved, "-X", Path("healthy")});
    ASSERT_EQ(::fchdir(back), 0);
    ::close(back);

    ASSERT_TRUE(run.Ended) << "the run hung on its working directory";
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "Error: Cannot Access Drive " + Path("dead") + ".\n");
    EXPECT_EQ(Saved(saved).LastIndex(), 1);  // healthy and a
    ExpectNothingLeftOnceUnmounted();
}

// A saved result whose directory no longer answers is compared with nothing: the run ends
// with the not-found message.
TEST_F(HungMountTest, ComparingWithADirectoryThatNoLongerAnswersEndsTheRun) {
    HungMount& dies = Mount("dead", HungMount::Kind::Dies);
    if (!AllMounted()) GTEST_SKIP() << "FUSE mounts cannot be made here (python3-fusepy, fuse3)";
    const QString earlier = Path("earlier.qmf");
    const e2e::PipedRun walk = e2e::RunPiped({"-V" + earlier, "-X", Path("dead")});
    ASSERT_TRUE(walk.Ended);
    ASSERT_EQ(walk.ExitCode, 0) << walk.Err.toStdString();
    ASSERT_EQ(Saved(earlier).LastIndex(), 1);  // the root and "sub"
    dies.Die();

    const QString diff = Path("diff.qmf");
    const e2e::PipedRun run = e2e::RunPiped({"-C" + earlier, "-V" + diff, "-X"});
    ASSERT_TRUE(run.Ended) << "the comparison hung on the dead directory";
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "Error: Cannot find the directory " + Path("dead") + "/.\n");
    EXPECT_FALSE(QFile::exists(diff));
    ExpectNothingLeftOnceUnmounted();
}

}  // namespace
