// Quillmere: shows where the space on a drive goes.
#include "app/program.h"

int main(int argc, char** argv) {
    return app::RunProgram(argc, argv, nullptr);
}
