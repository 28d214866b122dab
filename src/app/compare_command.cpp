#include "app/quillmere_form.h"

// Both compare buttons and the command line's comparison (added with the comparison).
void TQuillmereForm::CompareButtonClick(QObject*) {}
