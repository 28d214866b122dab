#pragma once
// Which program a run needs: the window-less run in this process, or the window program,
// which links the GUI libraries.

#include "platform/fs_probe.h"
#include "tally/tree_walk.h"

namespace command_run {

enum class RunKind { InfoPrinted, WithoutWindow, Window };

// "--help" or "--version": the text is printed (InfoPrinted, status 0). Else chooses the
// offscreen platform when there is no display (ChooseOffscreenWithoutDisplay) and tells
// whether the run shows a window: every run with a display, and a batch run that prints
// (-P); a batch run that does not print shows none. Call before any application object
// exists.
RunKind ChooseRun(int argc, char** argv);

// A save in place that a kill or a power cut stopped gets its old content back, each told
// on standard error; the first thing a run does. Whether a file answers is asked in probe.
void TellRestoredSaves(platform::ProbeSession& probe);

// The window program's run in this process: its arguments, the run's probe session (made by
// main()), and the walk to use.
using WindowRun = int (*)(int argc, char** argv, platform::ProbeSession& probe,
                          tally::TreeScanner* scanner);
// Runs the program as ChooseRun says and returns its exit status: 0 after the info text,
// the window-less run in this process, or window for a run that shows a window. scanner
// walks the directories (nullptr: this process's own walk). Every question to a file system
// is asked in probe.
int RunChosen(int argc, char** argv, platform::ProbeSession& probe, tally::TreeScanner* scanner,
              WindowRun window);

// Replaces this process with the window program, with the same arguments (argv[0] kept,
// so the window is still the program's), standard streams and environment. When it is not
// installed, a run that names an output (-V, --format, --export) and does not print is made
// without a window (its status returned); any other run returns 1 after a line naming the
// package to install. Returns 127 after a line saying why when it could not be started.
int StartWindowProgram(int argc, char** argv, platform::ProbeSession& probe);

}  // namespace command_run
