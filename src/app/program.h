#pragma once
// The whole program, from the command line to the exit status, for the executables to run.

#include "tally/tree_walk.h"

namespace app {

// Runs the program on its arguments in this process and returns its exit status: the
// window-less run when no window is shown, else the window program. scanner walks the
// directories (nullptr: this process's own walk).
int RunProgram(int argc, char** argv, tally::TreeScanner* scanner);

}  // namespace app
