/*
 * Builds a directory tree of awkward names and entry kinds on disk and deletes it when the object
 * goes. Construction runs Make, which lays down directories before the files and links that need
 * them; Change then edits that finished tree in place. The object holds no state but the root
 * path, from which the steps derive their paths.
 */
#include "hostile_tree.h"

#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "fixture_files.h"

namespace testing_support {

namespace {

// Directory names, made in this order; files go into some of them below.
const char* const kDirectories[] = {
    "WINDOWS",
    "WINDOWS/SYSTEM.OLD",
    "q\"uote\\back",
    "new\nline\ttab",
    "\x01"
    "ctl\x7f",
    "\xff\xfe not utf-8",
    "\xc3\xbcn\xc3\xaf",
    "empty",
    "-dash",
    "{[json]}",
    "crowded",
    "locked",
    "locked/inside",
    "deep",
};

void MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, because the copy below takes the terminating zero too.
    ASSERT_LT(path.size(), sizeof address.sun_path) << path;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    ::close(fd);
}

int RemoveOne(const char* path, const struct stat*, int type, FTW*) {
    // With FTW_DEPTH a directory arrives as FTW_DP after its contents, so rmdir finds it empty. A
    // nonzero result would stop the walk.
    return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
}

}  // namespace

HostileTree::HostileTree(std::string root) : root_(std::move(root)) {
    Make();
}

void HostileTree::Make() const {
    MakeDir(root_);
    for (const char* d : kDirectories) MakeDir(Path(d));
    const std::string longest(255, 'L');
    MakeDir(Path(longest));
    MakeFile(Path(longest + "/in-longest"), 3);
    MakeFile(Path("empty-file"), 0);
    MakeFile(Path("one"), 1);
    MakeFile(Path("page"), 4096);
    MakeFile(Path("page-and-one"), 4097);
    // This is 5368709121 bytes, past 32 bits; the shift is done in 64 bits because 5 << 30
    // overflows int.
    MakeFile(Path("sparse"), (std::int64_t{5} << 30) + 1);
    MakeFile(Path("WINDOWS/SYSTEM.OLD/CONFIG.SYS"), 77);
    MakeFile(Path("q\"uote\\back/\"\\\b\f"), 12);
    MakeFile(Path("new\nline\ttab/\n"), 5);
    MakeFile(Path("\xff\xfe not utf-8/\xfe"), 6000);
    MakeFile(Path("\xc3\xbcn\xc3\xaf/\xe2\x82\xac"), 9);
    MakeFile(Path("locked/f"), 100);
    for (int i = 0; i < 3000; ++i) MakeFile(Path("crowded/c" + std::to_string(i)), i * 37);
    std::string deep = "deep";
    for (int level = 0; level < 40; ++level) {
        // The path grows each round: deep/d/x holds 0 bytes, deep/d/D/x holds 1, down to 39 at the
        // fortieth level.
        deep += level % 2 ? "/D" : "/d";
        MakeDir(Path(deep));
        MakeFile(Path(deep + "/x"), level);
    }
    ASSERT_EQ(::symlink("one", Path("link-to-file").c_str()), 0);
    ASSERT_EQ(::symlink("WINDOWS", Path("link-to-dir").c_str()), 0);
    ASSERT_EQ(::symlink("no/such/thing", Path("broken-link").c_str()), 0);
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    MakeSocket(Path("socket"));
    ASSERT_EQ(::link(Path("page-and-one").c_str(), Path("hard-link").c_str()), 0);
    ASSERT_EQ(::link(Path("one").c_str(), Path("WINDOWS/hard-link-one").c_str()), 0);
    // A file that takes blocks, linked in its own directory, beside it and far below.
    WriteFile(Path("written"), 20000);
    for (const char* link : {"written-twin", "WINDOWS/written-link", "deep/d/D/written-link"}) {
        ASSERT_EQ(::link(Path("written").c_str(), Path(link).c_str()), 0);
    }
    // Done last, since a user bound by permissions could no longer create locked/f after it.
    ASSERT_EQ(::chmod(Path("locked").c_str(), 0), 0);
}

// The mode comes back first so that nftw can list locked; FTW_PHYS keeps it from following
// link-to-dir.
HostileTree::~HostileTree() {
    ::chmod(Path("locked").c_str(), 0755);
    ::nftw(root_.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

void HostileTree::Change() const {
    MakeFile(Path("WINDOWS/SYSTEM.OLD/CONFIG.SYS"), 9000);
    MakeFile(Path("\xc3\xbcn\xc3\xaf/new"), 20000);
    // Works only while nothing has been put into this directory.
    ASSERT_EQ(::rmdir(Path("empty").c_str()), 0);
    MakeDir(Path("added"));
    MakeFile(Path("added/a"), 1);
    MakeDir(Path("WINDOWS/ADDED.DIR"));
}

}  // namespace testing_support
