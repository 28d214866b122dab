#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <string_view>

#include "platform/name_text.h"

namespace platform {

namespace {

constexpr int kNameTries = 100;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside target, of random letters as mkstemp chooses them.
std::string MadeUpName(const std::string& target) {
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uint64_t bits = (std::uint64_t{device()} << 32) | device();
    std::string name = target + ".";
    for (int i = 0; i < 10; ++i, bits /= kLetters.size()) name += kLetters[bits % kLetters.size()];
    return name + ".new";
}

}  // namespace

ReplacementFile::~ReplacementFile() {
    Remove();
}

int ReplacementFile::Make(const QString& target) {
    Remove();
    target_ = NameBytes(target);
    const std::string folder = FolderOf(target_);
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    unnamed_ = fd_ >= 0;
    for (int i = 0; fd_ < 0 && i < kNameTries; ++i) {
        // No unnamed files here (or none of this kernel): one of a made-up name.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EEXIST && errno != EINVAL) return -1;
        named_ = MadeUpName(target_);
        fd_ = ::open(named_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ < 0) named_.clear();
    }
    return fd_;
}

bool ReplacementFile::PutInPlace() {
    for (int i = 0; unnamed_ && named_.empty() && i < kNameTries; ++i) {
        // An unnamed file gets a name first (linkat cannot replace), then is renamed over.
        std::string name = MadeUpName(target_);
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            named_ = std::move(name);
        else if (errno != EEXIST)
            return false;
    }
    if (named_.empty()) return false;
    if (::rename(named_.c_str(), target_.c_str()) != 0) return false;
    named_.clear();
    Remove();
    return true;
}

void ReplacementFile::Remove() {
    const int saved = errno;
    if (!named_.empty()) ::unlink(named_.c_str());
    named_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    unnamed_ = false;
    errno = saved;
}

}  // namespace platform
