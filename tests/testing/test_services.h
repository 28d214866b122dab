#pragma once
// The services a test hands to what it tests, owned by the test: the desktop's regional
// settings, as a program reads them at its start, unless the test sets others; a desktop
// that records the cursors shown and what is opened; dialogs that are all cancelled,
// unless the test hands its own (ScriptedDialogs) to Get; and message boxes answered from a
// script and recorded (Messages); and a file-system probe session of the test's own.

#include "../testing/recording_desktop.h"
#include "../testing/scripted_messages.h"
#include "platform/dialogs.h"
#include "platform/fs_probe.h"
#include "platform/regional.h"
#include "platform/services.h"

namespace testing_support {

struct TestServices {
    platform::RegionalSettings Regional = platform::SystemRegional();
    RecordingDesktop Desktop;
    platform::NoDialogs Dialogs;
    ScriptedMessages Messages;
    platform::ProbeSession Probe;

    platform::Services Get() { return {Regional, Desktop, Dialogs, Messages, Probe}; }
    // With dialogs (outliving what is given the services) answering the dialogs.
    platform::Services Get(platform::Dialogs& dialogs) {
        return {Regional, Desktop, dialogs, Messages, Probe};
    }
    // With messages (outliving what is given the services) answering the boxes.
    platform::Services With(platform::MessageResponder& messages) {
        return {Regional, Desktop, Dialogs, messages, Probe};
    }
};

// Settings with these separators and day-first dates.
inline platform::RegionalSettings RegionalWith(const char* thousand, const char* decimal) {
    return {QString::fromUtf8(decimal), QString::fromUtf8(thousand), QStringLiteral("dd/MM/yyyy"),
            QStringLiteral("HH:mm:ss")};
}

}  // namespace testing_support
