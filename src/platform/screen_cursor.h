#pragma once
// The screen cursor: the hourglass during work, a sizing cursor over column dividers.

namespace platform {

enum class CursorKind { Default, Hourglass, SizeHorizontal };

void SetScreenCursor(CursorKind kind);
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
