#include "view/forms/quillmere_view_form.h"

// The mouse over the list: column dividers and the graph range.

void TQuillmereViewForm::FormMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}

void TQuillmereViewForm::FormMouseMove(Qt::KeyboardModifiers, int, int) {}

void TQuillmereViewForm::FormMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}

void TQuillmereViewForm::FormDblClick() {}
