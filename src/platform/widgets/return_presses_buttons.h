#pragma once
// Return and Enter press the focused button, as Space does, in every window: Qt gives them
// only to a dialog's default button.

class QObject;

namespace platform {

// Installs the key filter on the application (not owned by the caller; parent owns it).
void InstallReturnPressesButtons(QObject* parent);

}  // namespace platform
