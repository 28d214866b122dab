#pragma once
// What the program asks of the process around it, made by each program's main() (a test
// makes its own) and handed down, by argument or constructor, to what needs it. None of it
// is kept anywhere else: code that writes a number or a date reaches these through the
// value it was given.

#include "platform/regional.h"

namespace platform {

struct Services {
    // The number separators and the date and time formats.
    const RegionalSettings& Regional;
};

}  // namespace platform
