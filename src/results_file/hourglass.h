#pragma once
// The hourglass for the length of a scope; the default cursor comes back at its end.

#include "platform/screen_cursor.h"

namespace results_file {

class Hourglass {
public:
    Hourglass() { platform::SetScreenCursor(platform::CursorKind::Hourglass); }
    ~Hourglass() { platform::SetScreenCursor(platform::CursorKind::Default); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace results_file
