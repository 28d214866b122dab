#pragma once
// The whole program, from the command line to the exit status, for the executables to run.

#include "tally/tree_walk.h"

namespace app {

// Runs the program on its arguments and returns its exit status. scanner walks the
// directories (nullptr: this process's own walk).
int RunProgram(int argc, char** argv, tally::TreeScanner* scanner);

}  // namespace app
