#pragma once
// Files and directories of the fixture trees that tests build.

#include <QString>
#include <cstdint>
#include <string>

namespace testing_support {

// A file of `size` bytes, made with ftruncate, so large files are sparse. Fails the test
// when the file cannot be made.
void MakeFile(const std::string& path, std::int64_t size);
void MakeFile(const QString& path, std::int64_t size);
// A file of `size` bytes written out, so that it takes blocks on the disk, and made durable
// to its block count (a file system may count delayed blocks late otherwise).
void WriteFile(const std::string& path, std::int64_t size);
void MakeDir(const std::string& path);

// Gives path another mode for as long as it lives, and its mode back at the end of the
// scope however the test leaves it (a folder left at mode 0 could not be cleaned up).
class ScopedMode {
public:
    ScopedMode(std::string path, unsigned mode);
    ~ScopedMode();
    ScopedMode(const ScopedMode&) = delete;
    ScopedMode& operator=(const ScopedMode&) = delete;

private:
    std::string path_;
    unsigned saved_ = 0;
    bool changed_ = false;
};

}  // namespace testing_support
