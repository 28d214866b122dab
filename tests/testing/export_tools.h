#pragma once
// The real disk usage tools ncdu and gdu (Debian packages) making exports of fixture trees,
// each run as a user who meets file permissions, as the walk of a test does
// (WithoutPermissionOverride), even when the test runs as root.

#include <QString>
#include <string>

namespace testing_support {

enum class ExportTool { Ncdu, Gdu };

// Writes the tool's export of the tree at root (staying on its file system) to file. Fails
// the test when the tool is missing or fails.
void MakeExport(ExportTool tool, const std::string& root, const QString& file);

// Runs gzip -k on file, making file + ".gz". Fails the test when it cannot.
void Gzip(const QString& file);

}  // namespace testing_support
