#pragma once
// The screen cursor: the hourglass during work, a sizing cursor over column dividers.

namespace platform {

enum class CursorKind { Default, Hourglass, SizeHorizontal };

void SetScreenCursor(CursorKind kind);
CursorKind ScreenCursor();

}  // namespace platform
