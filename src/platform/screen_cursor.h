#pragma once
// The screen cursor: the hourglass during work, a sizing cursor over column dividers.
// The cursor asked for is kept here; an installed shower puts it on the screen, so that
// the model code needs no GUI library.

#include <functional>

namespace platform {

enum class CursorKind { Default, Hourglass, SizeHorizontal };

// Keeps kind as the cursor and hands it to the shower.
void SetScreenCursor(CursorKind kind);
// The cursor last set.
CursorKind ScreenCursor();

// Puts a cursor on the screen (UseQtDesktop installs the Qt one); an empty shower shows
// nothing.
using CursorShower = std::function<void(CursorKind)>;
void SetCursorShower(CursorShower shower);

// The hourglass for the length of a scope; the default cursor comes back at its end.
class Hourglass {
public:
    Hourglass() { SetScreenCursor(CursorKind::Hourglass); }
    ~Hourglass() { SetScreenCursor(CursorKind::Default); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace platform
