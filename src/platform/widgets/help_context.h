#pragma once
// Help contexts of windows and fields: F1 opens the context of the focused field or of its
// nearest parent that has one. Qt's own dialogs get a Help button and F1 the same way.

class QDialog;
class QWidget;

namespace platform {

class Desktop;
class MessageResponder;

void SetHelpContext(QWidget* widget, int context);
// The context of widget or of its nearest parent with one (a tab bar counts as its
// current page); 0 when none has one.
int HelpContextOf(const QWidget* widget);
// F1 anywhere in window opens HelpContextOf(the focused widget, else window) on desktop, its
// boxes told through boxes; both outlive the window.
void InstallHelpKey(QWidget* window, Desktop& desktop, MessageResponder& boxes);
// Adds a Help button to the dialog's button box and F1, both opening context on desktop (its
// boxes through boxes).
void AddHelpButton(QDialog& dialog, Desktop& desktop, MessageResponder& boxes, int context);

}  // namespace platform
