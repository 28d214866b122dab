#include "app/quillmere_form.h"

// Reads Arguments: switches and the path to walk or open (added with the command line).
void TQuillmereForm::ProcessCommandLine() {}
