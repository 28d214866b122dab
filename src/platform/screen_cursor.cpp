/*
 * Remembers the cursor last asked for and passes each request to a callback, if one is installed.
 */
#include "platform/screen_cursor.h"

#include <utility>

namespace platform {

namespace {
CursorKind current = CursorKind::Default;
CursorShower shower;
}  // namespace

void SetScreenCursor(CursorKind kind) {
    current = kind;
    if (shower) shower(kind);
}

CursorKind ScreenCursor() {
    return current;
}

// The new shower is not told the current cursor, only later ones.
void SetCursorShower(CursorShower s) {
    shower = std::move(s);
}

}  // namespace platform
