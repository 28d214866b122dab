#pragma once
// A bind mount for a test, undone at the end of the scope; only root can make one.

#include <sys/mount.h>

#include <string>

namespace testing_support {

class BindMount {
public:
    BindMount(const std::string& source, std::string target) : target_(std::move(target)) {
        mounted_ = ::mount(source.c_str(), target_.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BindMount() {
        if (mounted_) ::umount2(target_.c_str(), MNT_DETACH);
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool Mounted() const { return mounted_; }

private:
    std::string target_;
    bool mounted_ = false;
};

}  // namespace testing_support
