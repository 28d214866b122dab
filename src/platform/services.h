#pragma once
// What the program asks of the process around it, made by each program's main() (a test
// makes its own) and handed down, by argument or constructor, to what needs it. None of it
// is kept anywhere else: code that writes a number or a date, shows the hourglass, opens
// the help or a dialog, shows a message box or asks a file system reaches these through the
// value it was given.

#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/fs_probe.h"
#include "platform/message_box.h"
#include "platform/regional.h"

namespace platform {

struct Services {
    // The number separators and the date and time formats.
    const RegionalSettings& Regional;
    // The cursor, the desktop's opener, the help file and the manual's viewer.
    platform::Desktop& Desktop;
    // Who answers the dialogs the windows open: the user, a test's script, or nobody.
    platform::Dialogs& Dialogs;
    // Answers every message box: the desktop's boxes, a batch run's lines on standard
    // error, or a test's script.
    MessageResponder& Messages;
    // The run's file-system probe session: every question to a file system that may not answer.
    ProbeSession& Probe;
};

// services with their boxes told through messages instead.
inline Services WithMessages(const Services& services, MessageResponder& messages) {
    return {services.Regional, services.Desktop, services.Dialogs, messages, services.Probe};
}

}  // namespace platform
