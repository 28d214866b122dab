#pragma once
// The screen cursor: the hourglass during work, a sizing cursor over column dividers. The
// desktop in force (desktop.h) keeps the cursor asked for and puts it on the screen, so that
// the model code needs no GUI library.

namespace platform {

enum class CursorKind { Default, Hourglass, SizeHorizontal };

// Shows kind as the cursor of the desktop in force; nothing without one.
void SetScreenCursor(CursorKind kind);
// The cursor last set on the desktop in force (Default without one).
CursorKind ScreenCursor();

// The hourglass for the length of a scope; the default cursor comes back at its end.
class Hourglass {
public:
    Hourglass() { SetScreenCursor(CursorKind::Hourglass); }
    ~Hourglass() { SetScreenCursor(CursorKind::Default); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace platform
