#pragma once
// Cluster size detection: fills the "Assume Cluster Size" field for the drive of the
// directory shown, by a one-byte test file or from the file system's allocation unit.

#include <QString>
#include <optional>

#include "platform/detect_file_system.h"
#include "platform/message_box.h"

namespace tally {

// The items of the "Detect Cluster Size Method" group.
constexpr int kDetectByTestFile = 0;  // "Test File Create"
constexpr int kDetectFromOS = 1;      // "Get From OS"

struct Detection {
    // The new text of the cluster field: the cluster size in plain digits, "0" when the
    // file system allocates no whole clusters or does not answer, or nullopt when a
    // message took the place of a result and the field keeps its text.
    std::optional<QString> Field;
    // Why a call that shows nothing gave the file system's own unit (or "0") instead of
    // a measurement, in a sentence for a batch run to note; empty after a measurement.
    QString Note;
};

// Detects the cluster size of the file system that holds directory. A measurement that
// something else upset (the free space changed meanwhile, or did not fall) is made again,
// up to five times. Only an interactive call (given the responder of its boxes; nullptr:
// none) shows messages, and only it then asks whether to measure again; a call that shows nothing
// takes the file system's own allocation unit when no measurement held or the test file could not
// be made, and says why in Note. "Get From OS" on a file system that cannot be asked falls back to
// the test file. The test file "FREESPAC.TMP" goes into the root of the file system, else into
// directory; an existing file of that name is never touched.
Detection DetectClusterSize(const QString& directory, int methodIndex,
                            platform::MessageResponder* interactive,
                            platform::DetectFileSystem& fs);
// The same on the real file system, its root found in the run's probe session.
Detection DetectClusterSize(platform::ProbeSession& probe, const QString& directory,
                            int methodIndex, platform::MessageResponder* interactive);

}  // namespace tally
