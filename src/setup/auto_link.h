#pragma once
// The Explorer link button: only a message, chosen by the minor version of Windows.

namespace setup {

// The minor version this desktop reports: 95, one with a file manager.
constexpr int kWindowsMinorVersion = 95;

// Below 95 the short message; from 95 on the long one with a Help button (context 10020).
void ShowAutoLinkMessage(int windowsMinorVersion);

}  // namespace setup
