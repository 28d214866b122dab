// Listings and exports saved onto a disk that cannot take them: the message gives the
// system's reason, as the results file's does.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "../testing/small_tmpfs.h"
#include "quillmere_process.h"

namespace {

TEST(FullDiskOutput, EveryWriterNamesNoSpaceLeftOnDevice) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tree = dir.filePath("tree");
    // Some 50 KB of listing, more than the disk below holds.
    for (int i = 0; i < 400; ++i)
        ASSERT_TRUE(QDir().mkpath(tree + "/a-directory-with-a-long-name-" + QString::number(i)));
    const QString disk = dir.filePath("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    const testing_support::SmallTmpfs tmpfs(QFile::encodeName(disk).toStdString(), 16384);
    if (!tmpfs.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    for (const char* output : {"--format=csv -V%1/o.csv", "--format=json -V%1/o.json",
                               "--format=text -V%1/o.txt", "--export=%1/o.export", "-V%1/o.qmf"}) {
        SCOPED_TRACE(output);
        QStringList arguments = QString(output).arg(disk).split(' ');
        const QString file = arguments.last().mid(arguments.last().indexOf(disk));
        arguments << "-X" << tree;
        const e2e::RunOutcome run = e2e::RunQuillmere(arguments);
        ASSERT_TRUE(run.Finished);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, "Error: An error occurred while attempting to create " + file +
                               ". No space left on device.\n");
        EXPECT_EQ(QDir(disk).entryList(QDir::Files), QStringList());  // nothing left behind
    }
}

}  // namespace
