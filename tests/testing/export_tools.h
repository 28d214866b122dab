#pragma once
// The real disk usage tools ncdu and gdu (Debian packages) making exports of fixture trees,
// and du measuring them, each run as a user who meets file permissions, as the walk of a
// test does (WithoutPermissionOverride), even when the test runs as root.

#include <QString>
#include <cstdint>
#include <map>
#include <string>

namespace testing_support {

enum class ExportTool { Ncdu, Gdu };

// Writes the tool's export of the tree at root (staying on its file system) to file. Fails
// the test when the tool is missing or fails.
void MakeExport(ExportTool tool, const std::string& root, const QString& file);

// What `du -x -B1` says of the tree at root, by each directory's path below it ("" for
// root): with separate, each directory's own (-S), else with all below it; with apparent,
// the bytes files hold (--apparent-size) instead of the blocks they take. Fails the test
// when du fails.
std::map<std::string, std::int64_t> DiskUsage(const std::string& root, bool separate,
                                              bool apparent = false);

// Runs gzip -k on file, making file + ".gz". Fails the test when it cannot.
void Gzip(const QString& file);

}  // namespace testing_support
