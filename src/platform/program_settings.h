#pragma once
// What the user's choices in the windows keep between runs: one settings file of the user's
// (~/.config/quillmere/quillmere.conf), shared by every window.

#include <QSettings>

namespace platform {

QSettings ProgramSettings();

}  // namespace platform
