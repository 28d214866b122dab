#include "app/quillmere_form.h"

// Shows the result in the results window, or saves or prints it (added with the results window).
void TQuillmereForm::ShowResults() {}
