#pragma once
// The Qt desktop behind the platform layer's hooks: the screen cursor and the opener of
// the help file.

#include "platform/screen_cursor.h"

namespace platform {

// Shows kind as the application's override cursor; nothing without a QGuiApplication.
void ShowQtCursor(CursorKind kind);

// Installs ShowQtCursor as the cursor shower and QDesktopServices as the help's desktop
// opener. Called once the application object exists.
void UseQtDesktop();

}  // namespace platform
