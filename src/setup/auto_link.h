#pragma once
// The file manager link button: only a message, chosen by the version the desktop reports.

#include "platform/message_box.h"

namespace setup {

// The minor version this desktop reports: 95, one with a file manager.
constexpr int kWindowsMinorVersion = 95;

// Below 95 the short message; from 95 on the long one with a Help button (context 10020).
void ShowAutoLinkMessage(platform::MessageResponder& boxes, int windowsMinorVersion);

}  // namespace setup
