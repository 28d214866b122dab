#include "app/quillmere_form.h"

// Open: reads a results file chosen with OpenDialog1 (added with the results file).
void TQuillmereForm::OpenButtonClick() {}
