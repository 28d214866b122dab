// Quillmere's window program, which the public program starts when a run shows a window.
#include "app/program.h"

int main(int argc, char** argv) {
    return app::RunProgram(argc, argv, nullptr);
}
