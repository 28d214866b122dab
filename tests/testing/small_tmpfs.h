#pragma once
// A small tmpfs for a test, mounted on a folder and undone at the end of the scope, that
// can be filled to the last byte; only root can mount one.

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace testing_support {

class SmallTmpfs {
public:
    SmallTmpfs(std::string folder, long bytes) : folder_(std::move(folder)) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return mounted_; }

    // Fills the file system with the file name until no byte is free, then gives back
    // free bytes (whole pages, as tmpfs counts) from its end. false when that failed.
    bool FillLeaving(const std::string& name, long free) const {
        const int fd = ::open((folder_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return false;
        const std::string page(4096, 'f');
        off_t length = 0;
        for (ssize_t n = ::write(fd, page.data(), page.size()); n > 0;
             n = ::write(fd, page.data(), page.size())) {
            length += n;
        }
        const bool done = ::ftruncate(fd, length > free ? length - free : 0) == 0;
        ::close(fd);
        return done;
    }

    // Makes the file system read-only (true) or writable again.
    bool ReadOnly(bool on) const {
        const unsigned long flags = MS_REMOUNT | (on ? MS_RDONLY : 0);
        return ::mount("tmpfs", folder_.c_str(), "tmpfs", flags, nullptr) == 0;
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

}  // namespace testing_support
