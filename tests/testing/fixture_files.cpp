/*
 * Makes the files and directories of test trees through plain system calls and reports failures to
 * the running test. An ASSERT here returns only from the helper, so a caller goes on unless it
 * checks for itself.
 */
#include "fixture_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <utility>

namespace testing_support {

void MakeFile(const std::string& path, std::int64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    EXPECT_EQ(::ftruncate(fd, size), 0) << path;
    ::close(fd);
}

void WriteFile(const std::string& path, std::int64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    const std::string chunk(64 * 1024, 'q');
    // A write may take fewer bytes than asked, so the count written is subtracted: 150000 bytes go
    // as 65536, 65536 and 18928 when none falls short.
    for (std::int64_t left = size; left > 0;) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, chunk.size()));
        const ssize_t written = ::write(fd, chunk.data(), n);
        ASSERT_GT(written, 0) << path;
        left -= written;
    }
    EXPECT_EQ(::fsync(fd), 0) << path;
    ::close(fd);
}

void MakeFile(const QString& path, std::int64_t size) {
    MakeFile(QFile::encodeName(path).toStdString(), size);
}

void MakeDir(const std::string& path) {
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
}

ScopedMode::ScopedMode(std::string path, unsigned mode) : path_(std::move(path)) {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        ADD_FAILURE() << "no such path: " << path_;
        return;
    }
    // Keeps the permission, set-id and sticky bits and drops the file type.
    saved_ = st.st_mode & 07777;
    changed_ = ::chmod(path_.c_str(), mode) == 0;
    EXPECT_TRUE(changed_) << path_;
}

ScopedMode::~ScopedMode() {
    // There is nothing to restore when stat or chmod failed.
    if (changed_) ::chmod(path_.c_str(), saved_);
}

}  // namespace testing_support
