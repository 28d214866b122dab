#include "app/quillmere_form.h"

// Setup: the setup dialog (added with the setup dialog).
void TQuillmereForm::SetupButtonClick() {}
