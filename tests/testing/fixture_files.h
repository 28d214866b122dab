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
void MakeDir(const std::string& path);

}  // namespace testing_support
