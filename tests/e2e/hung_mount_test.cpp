// A mount that never answers (a FUSE file system whose statfs hangs, as a stale network
// mount does) outside and inside a walked tree: the batch walk ends at once, the mount point
// inside counted as a directory and not entered.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "quillmere_process.h"
#include "results_file/results_file.h"

namespace {

// The hung file system mounted at a folder for as long as it lives.
class HungMount {
public:
    explicit HungMount(const QString& point) : point_(point) {
        fs_.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(QM_SOURCE_DIR "/tests/testing/hung_fs.py"), point});
        QElapsedTimer waited;
        waited.start();
        while (!Mounted() && waited.elapsed() < 5000 && fs_.state() != QProcess::NotRunning)
            QThread::msleep(50);
    }
    ~HungMount() {
        QProcess::execute(QStringLiteral("fusermount3"), {"-u", "-z", point_});
        fs_.kill();
        fs_.waitForFinished();
    }
    bool Mounted() const {
        QFile info(QStringLiteral("/proc/self/mountinfo"));
        return info.open(QIODevice::ReadOnly) &&
               info.readAll().contains(' ' + QFile::encodeName(point_) + ' ');
    }

private:
    QString point_;
    QProcess fs_;
};

TEST(HungMount, TheBatchWalkEndsAtOnceWithTheMountCountedAndNotEntered) {
    if (!QFile::exists(QStringLiteral("/dev/fuse"))) GTEST_SKIP() << "no /dev/fuse here";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tree = dir.filePath(QStringLiteral("tree"));
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/kept")));
    ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/stale")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
    const HungMount outside(dir.filePath(QStringLiteral("elsewhere")));
    const HungMount inside(tree + QStringLiteral("/stale"));
    if (!outside.Mounted() || !inside.Mounted())
        GTEST_SKIP() << "FUSE mounts cannot be made here (python3-fusepy, fuse3)";

    const QString saved = dir.filePath(QStringLiteral("walk.qmf"));
    const e2e::RunOutcome run = e2e::RunQuillmere({"-V" + saved, "-X", tree});
    ASSERT_TRUE(run.Finished) << "the walk hung on the mount";
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    tally::DirectoryResult r;
    ASSERT_EQ(results_file::ReadResultsFile(r, saved), tally::Outcome::Done);
    ASSERT_EQ(r.LastIndex(), 2);  // the start directory, kept and stale
    for (std::int32_t i = 1; i <= 2; ++i) {
        const tally::TDirRecord& rec = r.Record(i);
        EXPECT_LT(rec.LastChild, rec.FirstChild) << i;  // neither entered nor holding anything
        EXPECT_EQ(rec.OwnFiles, 0) << i;
    }
}

}  // namespace
