#pragma once
// The whole program, from the command line to the exit status, for the executables to run.

#include "platform/fs_probe.h"
#include "tally/tree_walk.h"

namespace app {

// Runs the program on its arguments in this process and returns its exit status: the
// window-less run when no window is shown, else the window program. scanner walks the
// directories (nullptr: this process's own walk); every question to a file system is asked in
// probe, the session main() made.
int RunProgram(int argc, char** argv, platform::ProbeSession& probe, tally::TreeScanner* scanner);

}  // namespace app
