#pragma once
// The run of the command line that shows no window: Qt Core alone, the walk made at once
// (no progress dialog), the result written as the command line asks and nothing shown.

#include "platform/fs_probe.h"
#include "tally/tree_walk.h"

namespace command_run {

// Runs the program's arguments in batch mode and returns the exit status the run came to:
// 2 after a mistake in the command line, 1 when a warning or error was told, else 0. scanner walks
// the directories (nullptr: this process's own walk); every question to a file system is
// asked in probe, the session main() made. Call after ChooseOffscreenWithoutDisplay, with no
// application object yet.
int RunWithoutWindow(int argc, char** argv, platform::ProbeSession& probe,
                     tally::TreeScanner* scanner);

}  // namespace command_run
