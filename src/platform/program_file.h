#pragma once
// The program's files: the public program (the one users and menu entries start), which
// starts the window program only when a window is needed; the window program lives beside
// it in a build and under the package's libexec folder when installed.

#include <QString>
#include <string>

namespace platform {

// The public program's path: this process's file, or, in the window program, the program
// that started it (beside it, or in the installed bin folder). Where the program's file is
// named to a user (a menu entry, a folder beside the program), this is the one.
QString ProgramFile();
// The folder of ProgramFile.
QString ProgramDirectory();

// The window program for the public program at path program: beside it (a build), else
// in the installed libexec folder; "" when neither is there.
std::string WindowProgramFor(const std::string& program);

}  // namespace platform
