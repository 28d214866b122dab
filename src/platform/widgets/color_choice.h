#pragma once
// Choosing the colour of a colour field, the same in every window that has one.

class QWidget;

namespace platform {

class ColorEdit;

// Opens the colour dialog (with its Help button) at the field's colour; a confirmed colour
// becomes the field's, a Cancel leaves it. parent: the window of the field, which the dialog
// belongs to.
void ChooseFieldColor(ColorEdit& field, QWidget* parent);

}  // namespace platform
