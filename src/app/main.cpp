// Quillmere's window program, which the public program starts when a run shows a window.
#include "app/program.h"

int main(int argc, char** argv) {
    platform::ProbeSession probe;
    return app::RunProgram(argc, argv, probe, nullptr);
}
