#pragma once
// Where the open and save dialogs of results files start.

#include <QString>

namespace results_file {

// The program's own directory when the user can write there, else the home directory.
QString InitialDialogFolder();

}  // namespace results_file
