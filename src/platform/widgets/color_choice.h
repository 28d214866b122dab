#pragma once
// Choosing the colour of a colour field, the same in every window that has one.

class QWidget;

namespace platform {

class ColorEdit;
class Dialogs;

// Opens the colour dialog (with its Help button) through dialogs at the field's colour; a
// confirmed colour becomes the field's, a Cancel leaves it. parent: the window of the
// field, which the dialog belongs to.
void ChooseFieldColor(Dialogs& dialogs, ColorEdit& field, QWidget* parent);

}  // namespace platform
