#pragma once
// What the program asks of the process around it, made by each program's main() (a test
// makes its own) and handed down, by argument or constructor, to what needs it. None of it
// is kept anywhere else: code that shows a box or writes a number reaches these through the
// value it was given.

#include "platform/message_box.h"
#include "platform/regional.h"

namespace platform {

struct Services {
    // Answers every message box: the desktop's boxes, a batch run's lines on standard
    // error, or a test's script.
    MessageResponder& Messages;
    // The number separators and the date and time formats.
    const RegionalInUse& Regional;
};

}  // namespace platform
