/*
 * Checks the listing of single directories against trees the tests make on disk. A search is
 * opened on a path with OpenStart, or on one entry of an open parent with OpenBelow, and Next then
 * gives the entries until it returns false. To go down a level, a test takes the descriptor out
 * with Release, holds it in a Descriptor and opens the child below it. What the search learned of
 * the file system at the start can be handed to later opens as traits. The refusals of links and
 * mount points are checked with legacy opens both off and on.
 */
#include "platform/dir_search.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "../testing/bind_mount.h"
#include "../testing/fixture_files.h"

namespace {

// The part of an entry the tests compare. The defaulted comparison lets whole maps of entries be
// checked with one EXPECT_EQ.
struct Seen {
    bool IsDirectory;
    std::int64_t Size;
    bool operator==(const Seen&) const = default;
};

// Reads the search to its end. The map makes the order of the entries irrelevant, which the file
// system does not promise, and the result of emplace catches a name given twice, which the map
// alone would hide.
std::map<std::string, Seen> ReadAll(platform::DirSearch& search) {
    std::map<std::string, Seen> seen;
    platform::DirEntry e;
    while (search.Next(e)) {
        EXPECT_TRUE(seen.emplace(std::string(e.Name), Seen{e.IsDirectory, e.Size}).second)
            << "twice: " << e.Name;
    }
    return seen;
}

using testing_support::MakeFile;

// An open directory for a test, closed at the end of the scope.
struct Descriptor {
    // Takes over a descriptor that is already open, such as the one Release returns, and closes it
    // in the end.
    explicit Descriptor(int fd) : Fd(fd) {}
    // A failed open leaves -1 in Fd, which the destructor passes over.
    explicit Descriptor(const std::string& path)
        : Fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Descriptor() {
        if (Fd >= 0) ::close(Fd);
    }
    // A copy would close the same number a second time, by when it may belong to another open
    // file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Fd;
};

class DirSearchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }
    // Without an argument this is the temporary directory itself, with no slash at the end.
    std::string Path(const std::string& rel = {}) const {
        return tmp_.path().toStdString() + (rel.empty() ? "" : "/" + rel);
    }
    QTemporaryDir tmp_;
};

}  // namespace

// One level is listed, so "sub/inner" must not appear. A link counts with the length of its target
// text, 3 for "sub" and 14 for "nowhere/at/all", whether the target exists or not, and a directory
// counts as 0.
TEST_F(DirSearchTest, EveryEntryWithItsSizeAndNoLinkFollowed) {
    ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
    MakeFile(Path("one"), 1);
    MakeFile(Path(".hidden"), 10);
    MakeFile(Path("empty"), 0);
    MakeFile(Path("sparse"), off_t{5} << 30);  // over 4 GiB, no blocks used
    MakeFile(Path("sub/inner"), 7);
    ASSERT_EQ(::symlink("sub", Path("linkdir").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere/at/all", Path("broken").c_str()), 0);
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);

    platform::DirSearch search;
    ASSERT_TRUE(search.OpenStart(Path()));
    const std::map<std::string, Seen> expected = {
        {"sub", {true, 0}},
        {"one", {false, 1}},
        {".hidden", {false, 10}},
        {"empty", {false, 0}},
        {"sparse", {false, std::int64_t{5} << 30}},
        {"linkdir", {false, 3}},
        {"broken", {false, 14}},
        {"fifo", {false, 0}},
    };
    EXPECT_EQ(ReadAll(search), expected);
    EXPECT_FALSE(search.Next(*std::make_unique<platform::DirEntry>()));  // stays at the end
}

TEST_F(DirSearchTest, ManyEntriesAcrossSeveralReads) {
    const std::string longPart(100, 'n');
    std::map<std::string, Seen> expected;
    for (int i = 0; i < 4000; ++i) {  // about 0.5 MB of names: several buffer fills
        const std::string name = longPart + std::to_string(i);
        // Each file has its own size, so a size paired with the wrong name fails the comparison.
        MakeFile(Path(name), i);
        expected[name] = {false, i};
    }
    platform::DirSearch search;
    ASSERT_TRUE(search.OpenStart(Path()));
    EXPECT_EQ(ReadAll(search), expected);
}

TEST_F(DirSearchTest, WhatIsNotOpenedHasNoEntries) {
    ASSERT_EQ(::mkdir(Path("real").c_str(), 0755), 0);
    MakeFile(Path("real/f"), 1);
    MakeFile(Path("file"), 1);
    ASSERT_EQ(::symlink("real", Path("link").c_str()), 0);
    ASSERT_EQ(::symlink("/", Path("root").c_str()), 0);
    const Descriptor parent(Path());
    platform::DirSearch search;
    platform::DirEntry e;
    struct stat real {};
    ASSERT_EQ(::stat(Path("real").c_str(), &real), 0);
    // On Linux st_blocks counts units of 512 bytes, whatever block size the file system uses.
    const std::int64_t realBlocks = static_cast<std::int64_t>(real.st_blocks) * 512;

    // A link to a directory is followed only as the start of a walk.
    ASSERT_TRUE(search.OpenStart(Path("link")));
    EXPECT_EQ(ReadAll(search).size(), 1u);
    for (const bool legacy : {false, true}) {
        search.UseLegacyOpens(legacy);
        // Only one entry of the parent is opened: nothing that leaves it, nor the parent.
        for (const char* name : {"link", "root", "file", "missing", "..", ".", "real/..", ""}) {
            // "root" would lead out of the tree, and "real/.." leads back to the parent although
            // it starts with a valid entry.
            EXPECT_FALSE(search.OpenBelow(parent.Fd, name)) << name << ", legacy " << legacy;
            EXPECT_FALSE(search.Next(e));
        }
        EXPECT_TRUE(search.OpenBelow(parent.Fd, "real"));
        // Its own blocks, asked by the open where it asks (legacy) and else afterwards.
        EXPECT_EQ(search.OwnDiskBytes(), realBlocks) << "legacy " << legacy;
        EXPECT_EQ(ReadAll(search), (std::map<std::string, Seen>{{"f", {false, 1}}}));
    }
    EXPECT_FALSE(search.OpenBelow(-1, "real"));
    EXPECT_FALSE(search.OpenStart(Path("missing")));
    EXPECT_FALSE(search.Next(e));
}

TEST_F(DirSearchTest, ADirectorySwappedForALinkAfterItWasListedIsNotOpened) {
    ASSERT_EQ(::mkdir(Path("sub").c_str(), 0755), 0);
    MakeFile(Path("sub/f"), 1);
    for (const bool legacy : {false, true}) {
        platform::DirSearch search;
        search.UseLegacyOpens(legacy);
        ASSERT_TRUE(search.OpenStart(Path()));
        platform::DirEntry e;
        ASSERT_TRUE(search.Next(e));
        // The directory holds nothing else, so the first entry has to be this one.
        ASSERT_EQ(e.Name, "sub");
        ASSERT_TRUE(e.IsDirectory);
        // The open descriptor stays with the listed directory while names inside it change, so the
        // open below meets the new "sub".
        const Descriptor parent(search.Release());
        // Between the listing and the opening, "sub" becomes a link to "/".
        ASSERT_EQ(::rename(Path("sub").c_str(), Path("moved").c_str()), 0);
        ASSERT_EQ(::symlink("/", Path("sub").c_str()), 0);
        EXPECT_FALSE(search.OpenBelow(parent.Fd, "sub")) << "legacy " << legacy;
        EXPECT_FALSE(search.Next(e));
        // Restores the tree for the second round. The link has to go first, as a directory cannot
        // be renamed onto something that is no directory.
        ASSERT_EQ(::unlink(Path("sub").c_str()), 0);
        ASSERT_EQ(::rename(Path("moved").c_str(), Path("sub").c_str()), 0);
    }
}

TEST_F(DirSearchTest, AMountPointIsNotOpened) {
    ASSERT_EQ(::mkdir(Path("bound").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(Path("plain").c_str(), 0755), 0);
    MakeFile(Path("plain/f"), 1);
    // A bind mount within one file system keeps the device number, so comparing device numbers
    // would not reveal this mount point.
    const testing_support::BindMount mount(Path("plain"), Path("bound"));
    if (!mount.Mounted()) GTEST_SKIP() << "bind mounts need root";
    const Descriptor parent(Path());
    platform::DirSearch search;
    for (const bool legacy : {false, true}) {
        search.UseLegacyOpens(legacy);
        EXPECT_FALSE(search.OpenBelow(parent.Fd, "bound")) << "legacy " << legacy;
        EXPECT_TRUE(search.OpenBelow(parent.Fd, "plain"));
        EXPECT_EQ(ReadAll(search).size(), 1u);
    }
}

TEST_F(DirSearchTest, AChainLongerThanPathMaxOneComponentAtATime) {
    // 20 levels of 250-byte names: about 5,000 bytes of path.
    std::vector<int> fds{::open(Path().c_str(), O_DIRECTORY | O_RDONLY)};
    std::vector<std::string> names;
    std::size_t pathSize = Path().size();
    for (int level = 0; level < 20 && fds.back() >= 0; ++level) {
        // The name is one letter repeated 250 times, a different letter for each level and within
        // the 255 bytes a name may have.
        names.emplace_back(250, static_cast<char>('a' + level));
        ASSERT_EQ(::mkdirat(fds.back(), names.back().c_str(), 0755), 0);
        // Each level is made and opened relative to the one above, because the system refuses a
        // whole path of PATH_MAX bytes or more.
        fds.push_back(::openat(fds.back(), names.back().c_str(), O_DIRECTORY | O_RDONLY));
        pathSize += 1 + names.back().size();
    }
    ASSERT_GE(fds.back(), 0);
    const int file = ::openat(fds.back(), "deep", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    EXPECT_EQ(::write(file, "abc", 3), 3);
    ::close(file);
    ASSERT_GT(pathSize, std::size_t{PATH_MAX});

    platform::DirSearch search;
    ASSERT_TRUE(search.OpenStart(Path()));
    for (const std::string& name : names) {
        // The parent needs to stay open only until its child is; it is closed at the end of each
        // round.
        const Descriptor parent(search.Release());
        ASSERT_TRUE(search.OpenBelow(parent.Fd, name));
    }
    EXPECT_EQ(ReadAll(search), (std::map<std::string, Seen>{{"deep", {false, 3}}}));

    // QTemporaryDir cannot remove a path this long: take it down from the bottom.
    ::unlinkat(fds.back(), "deep", 0);
    // fds holds one more element than names: fds[i + 1] is the directory called names[i], and
    // fds[i] is its parent. The test before the decrement lets the unsigned index end after 0.
    for (std::size_t i = names.size(); i-- > 0;) {
        ::close(fds[i + 1]);
        ::unlinkat(fds[i], names[i].c_str(), AT_REMOVEDIR);
    }
    ::close(fds[0]);
}

TEST(DirSearchInMemory, EveryEntryOfDirectoriesOfOneOrSeveralReads) {
    struct statfs fs {};
    if (::statfs("/dev/shm", &fs) != 0 || fs.f_type != TMPFS_MAGIC) GTEST_SKIP() << "no tmpfs";
    // Names of 200 bytes: 3,000 entries take several reads of the search's buffer, the last
    // of them short.
    for (const int entries : {0, 1, 3000}) {
        QTemporaryDir tmp(QStringLiteral("/dev/shm/qm-dir-search-XXXXXX"));
        ASSERT_TRUE(tmp.isValid());
        const std::string dir = tmp.path().toStdString();
        std::map<std::string, Seen> made;
        testing_support::MakeDir(dir + "/sub");
        for (int i = 0; i < entries; ++i) {
            std::string name = std::to_string(i);
            // The number comes first and the padding is a letter, so the names stay distinct at
            // equal length.
            name.resize(200, 'n');
            // Of 3,000 entries 600 are directories; with one entry, number 0, the only one is a
            // directory.
            const bool directory = i % 5 == 0;
            if (directory) {
                testing_support::MakeDir(dir + "/sub/" + name);
            } else {
                MakeFile(dir + "/sub/" + name, i);
            }
            made[name] = {directory, directory ? 0 : i};
        }
        platform::DirSearch search;
        ASSERT_TRUE(search.OpenStart(dir));
        EXPECT_TRUE(search.Traits().ShortReadEnds);
        EXPECT_TRUE(search.Traits().DirectoriesTakeNoBlocks);
        const Descriptor parent(search.Release());
        ASSERT_TRUE(search.OpenBelow(parent.Fd, "sub", search.Traits()));
        // What the file system is taken to do, it does.
        struct stat st {};
        ASSERT_EQ(::stat((dir + "/sub").c_str(), &st), 0);
        // Asks the system itself: if directories had blocks here, the trait would be false and the
        // 0 expected of OwnDiskBytes wrong.
        EXPECT_EQ(st.st_blocks, 0) << entries << " entries";
        EXPECT_EQ(search.OwnDiskBytes(), 0);
        EXPECT_EQ(ReadAll(search), made) << entries << " entries";
    }
}

// A read that leaves less room than the longest entry takes may not be the last; one that
// leaves more is, where the file system fills each read from memory (tmpfs), and is read
// again where it may have failed part-way (ext4). Names of 255 bytes take 280 bytes a
// record: 935 of them (and "." and "..") leave 296 bytes of a read free, 936 leave 16.
TEST(DirSearchShortReads, EveryEntryWhereAReadEndsFullOrNearlyFull) {
    std::vector<QString> places;  // a tmpfs and an ext4 folder, where there are
    struct statfs fs {};
    for (const char* folder : {"/dev/shm", "/var/tmp"}) {
        if (::statfs(folder, &fs) == 0 &&
            (fs.f_type == TMPFS_MAGIC || fs.f_type == EXT4_SUPER_MAGIC))
            places.push_back(QString::fromLatin1(folder));
    }
    if (places.empty()) GTEST_SKIP() << "no tmpfs or ext4 folder";
    for (const QString& place : places) {
        QTemporaryDir tmp(place + QStringLiteral("/qm-short-reads-XXXXXX"));
        ASSERT_TRUE(tmp.isValid());
        const std::string dir = tmp.path().toStdString();
        platform::DirSearch search;
        ASSERT_TRUE(search.OpenStart(dir));
        EXPECT_EQ(search.Traits().ShortReadEnds, place == QLatin1String("/dev/shm")) << dir;
        // Copied once from the start directory and given to each open below, since the same search
        // is reused for all the folders.
        const platform::FileSystemTraits traits = search.Traits();
        const Descriptor parent(search.Release());
        // The counts lie on both sides of a full read. The first read has room for 262,144 bytes:
        // 936 names and the two dot entries take 262,128, so 937 needs a second read. That one has
        // no dot entries and holds 936 names with 64 bytes left, so 1872 fills two reads and 1873
        // needs a third.
        for (const int count : {1, 934, 935, 936, 937, 1871, 1872, 1873}) {
            SCOPED_TRACE(dir + ": " + std::to_string(count) + " entries");
            const std::string folder = std::to_string(count);
            // A folder for each count keeps the files of one round out of the next.
            testing_support::MakeDir(dir + "/" + folder);
            std::map<std::string, Seen> expected;
            for (int i = 0; i < count; ++i) {
                std::string name = std::to_string(i);
                name.resize(NAME_MAX, 'n');
                MakeFile(dir + "/" + folder + "/" + name, 0);
                expected[name] = {false, 0};
            }
            ASSERT_TRUE(search.OpenBelow(parent.Fd, folder, traits));
            EXPECT_EQ(ReadAll(search), expected);
        }
    }
}
