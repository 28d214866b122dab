#pragma once
// The screen cursor: the hourglass during work, a sizing cursor over column dividers. The
// desktop (desktop.h) keeps the cursor asked for and puts it on the screen, so that the
// model code needs no GUI library.

namespace platform {

enum class CursorKind { Default, Hourglass, SizeHorizontal };

class Desktop;

// The hourglass on desktop for the length of a scope; the default cursor comes back at its
// end.
class Hourglass {
public:
    explicit Hourglass(Desktop& desktop);
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    Desktop& desktop_;
};

}  // namespace platform
