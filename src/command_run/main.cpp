// Quillmere: shows where the space on a drive goes. A run that shows no window is made
// here with Qt Core alone; a window starts the window program in this process's place.
#include "command_run/window_launch.h"

int main(int argc, char** argv) {
    platform::ProbeSession probe;
    return command_run::RunChosen(
        argc, argv, probe, nullptr,
        [](int argc, char** argv, platform::ProbeSession& probe, tally::TreeScanner*) {
            return command_run::StartWindowProgram(argc, argv, probe);
        });
}
