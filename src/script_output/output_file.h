#pragma once
// Where the command line's listings and exports go: standard output, or a file that is
// replaced only once it is written in full.

#include <QIODevice>
#include <QString>
#include <functional>

#include "tally/outcome.h"

namespace platform {
struct Services;
}

namespace script_output {

// Whether a file name means standard output ("-" or /dev/stdout).
bool IsStandardOutput(const QString& fileName);

// Runs write on standard output (for "-" and /dev/stdout) or on a save to fileName
// (platform::SaveFile) that replaces the old file when write returns true and every byte is
// on disk; write returns false when a write failed. Failed: the error box "An error
// occurred while attempting to create FILE." was shown and any old file is as it was.
// The hourglass is on services' desktop while it writes.
tally::Outcome WriteOutputFile(const platform::Services& services, const QString& fileName,
                               const std::function<bool(QIODevice&)>& write);

}  // namespace script_output
