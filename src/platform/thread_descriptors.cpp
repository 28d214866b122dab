#include "platform/thread_descriptors.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace platform {

bool OtherThreadsDescriptorsReachable() {
    return ::access("/proc/thread-self/fd", X_OK) == 0;
}

bool UseOwnDescriptorTable() {
    // Unshares the table and closes the copies of everything but 0, 1 and 2, which the
    // kernel then need not copy at all: what other threads hold open (pipes among them)
    // is not held open by this one too.
    return ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_UNSHARE) == 0;
}

pid_t ThisThread() {
    return ::gettid();
}

int ReopenDirectoryOf(pid_t thread, int fd) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/fd/%d", static_cast<int>(thread), fd);
    return static_cast<int>(
        ::syscall(SYS_openat, AT_FDCWD, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

void CloseDescriptor(int fd) {
    ::syscall(SYS_close, fd);
}

bool StatDescriptor(int fd, struct stat& st) {
    return ::fstatat(fd, "", &st, AT_EMPTY_PATH) == 0;
}

void BatchedCloses::Add(int fd) {
    fds_[count_++] = fd;
    if (count_ == kMost) CloseAll();
}

void BatchedCloses::CloseAll() {
    std::sort(fds_, fds_ + count_);
    for (std::size_t first = 0; first < count_;) {
        std::size_t last = first;
        while (last + 1 < count_ && fds_[last + 1] == fds_[last] + 1) ++last;
        if (first == last) {
            CloseDescriptor(fds_[first]);
        } else {
            ::syscall(SYS_close_range, static_cast<unsigned>(fds_[first]),
                      static_cast<unsigned>(fds_[last]), 0U);
        }
        first = last + 1;
    }
    count_ = 0;
}

}  // namespace platform
