#pragma once
// Cluster size detection: fills the "Assume Cluster Size" field for the drive of the
// directory shown, by a one-byte test file or from the file system's allocation unit.

#include <QString>
#include <optional>

#include "platform/detect_file_system.h"

namespace tally {

// The items of the "Detect Cluster Size Method" group.
constexpr int kDetectByTestFile = 0;  // "Test File Create"
constexpr int kDetectFromOS = 1;      // "Get From OS"

// The new text of the cluster field for the file system that holds directory: the
// cluster size in plain digits, "0" when none can be found, or nullopt when a message
// took the place of a result and the field keeps its text. Only an interactive call
// shows messages, and only it asks whether to measure again when the free space was
// changed by something else. "Get From OS" on a file system that cannot be asked falls
// back to the test file. The test file "FREESPAC.TMP" goes into the root of the file
// system, else into directory; an existing file of that name is never touched.
std::optional<QString> DetectClusterSize(const QString& directory, int methodIndex,
                                         bool interactive, platform::DetectFileSystem& fs);
// The same on the real file system.
std::optional<QString> DetectClusterSize(const QString& directory, int methodIndex,
                                         bool interactive);

}  // namespace tally
