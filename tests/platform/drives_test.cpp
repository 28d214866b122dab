/*
 * Asks the running machine about its drives: the list of mounted file systems, the root text of a
 * drive, and the drive, free space and cluster size of a temporary directory. Since the answers
 * differ between machines, the expectations are relations and signs rather than exact sizes.
 * Questions about a path go through a ProbeSession that the test makes first.
 */
#include "platform/drives.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

TEST(Drives, MountedFileSystemsWithoutPseudoOnes) {
    const auto drives = platform::MountedDrives();
    const auto has = [&](const QString& mountPoint) {
        return std::any_of(drives.begin(), drives.end(),
                           [&](const platform::Drive& d) { return d.MountPoint == mountPoint; });
    };
    EXPECT_TRUE(has("/"));
    EXPECT_FALSE(has("/proc"));
    EXPECT_FALSE(has("/sys"));
    for (const auto& d : drives) {
        EXPECT_NE(d.FileSystemType, "proc");
        EXPECT_NE(d.FileSystemType, "sysfs");
        EXPECT_FALSE(d.FileSystemType.startsWith("cgroup"));
    }
}

TEST(Drives, RootsAndTheDriveOfAPath) {
    EXPECT_EQ(platform::DriveRoot("/"), "/");
    EXPECT_EQ(platform::DriveRoot("/home"), "/home/");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::ProbeSession probe;
    const QString drive = platform::DriveOf(probe, dir.path());
    ASSERT_FALSE(drive.isEmpty());
    // DriveRoot ends in a slash, so drive /home matches /home/x but not /homework. The second half
    // covers a temporary directory that is itself a mount point, as its path has no closing slash.
    EXPECT_TRUE(dir.path().startsWith(platform::DriveRoot(drive)) || drive == dir.path());
}

TEST(Drives, FreeSpaceAndClusterOrMinusOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::ProbeSession probe;
    EXPECT_GE(platform::FreeBytes(probe, dir.path()), 0);
    const auto cluster = platform::ClusterBytes(probe, dir.path());
    // Zero is ruled out first because it would pass the next check too: 0 & -1 is 0.
    ASSERT_GT(cluster, 0);
    EXPECT_EQ(cluster & (cluster - 1), 0) << cluster;  // a power of two
    const QString missing = dir.path() + "/no/such/dir";
    EXPECT_EQ(platform::FreeBytes(probe, missing), -1);
    EXPECT_EQ(platform::ClusterBytes(probe, missing), -1);
}
