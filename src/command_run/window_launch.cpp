/*
 * Decides whether a run only prints information, works without a window or hands over to the
 * window program. RunChosen asks ChooseRun first and returns at once when the text has been
 * printed, before interrupted saves are restored; both other kinds of run start after that.
 * StartWindowProgram gives the process away through execv, so it returns only when it made the run
 * without a window or could not start the program.
 */
#include "command_run/window_launch.h"

#include <unistd.h>

#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "command_run/batch_mode.h"
#include "command_run/command_line.h"
#include "command_run/windowless_run.h"
#include "platform/name_text.h"
#include "platform/program_file.h"
#include "platform/recovery_copy.h"
#include "script_output/treemap_svg.h"

namespace command_run {

namespace {
// This program's own file, as the kernel started it.
std::string OwnFile() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink writes no terminator and returns the length, so the unused zero bytes are cut off
    // here. Its -1 on failure gives an empty path.
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return path;
}
}  // namespace

RunKind ChooseRun(int argc, char** argv) {
    if (PrintInfoText(argc, argv)) return RunKind::InfoPrinted;
    ChooseOffscreenWithoutDisplay();
    if (!BatchByEnvironment()) return RunKind::Window;
    // Printing and a PNG picture need Qt Gui, which the window program links.
    const CommandOptions asked =
        ReadCommandLine(platform::ArgumentTexts(argc, argv), platform::SystemRegional());
    return asked.Print || script_output::NamesTreemapPng(asked.TreemapTo) ? RunKind::Window
                                                                          : RunKind::WithoutWindow;
}

void TellRestoredSaves(platform::ProbeSession& probe) {
    for (const platform::InterruptedSave& save :
         platform::RestoreInterruptedSaves(probe, platform::StateFolder())) {
        // Told on standard error, so that a listing written to standard output is not mixed with
        // it. The temporary byte array lives until the call ends, which keeps constData valid.
        std::fprintf(stderr, "quillmere: %s\n",
                     platform::InterruptedSaveText(save).toLocal8Bit().constData());
    }
}

int RunChosen(int argc, char** argv, platform::ProbeSession& probe, tally::TreeScanner* scanner,
              WindowRun window) {
    const RunKind kind = ChooseRun(argc, argv);
    if (kind == RunKind::InfoPrinted) return 0;
    TellRestoredSaves(probe);
    if (kind == RunKind::WithoutWindow) return RunWithoutWindow(argc, argv, probe, scanner);
    return window(argc, argv, probe, scanner);
}

int StartWindowProgram(int argc, char** argv, platform::ProbeSession& probe) {
    const std::string program = platform::WindowProgramFor(OwnFile());
    if (program.empty()) {
        // Without the windows (a server's install), a run that writes what it names and
        // prints nothing is made without one, display or not.
        const CommandOptions asked =
            ReadCommandLine(platform::ArgumentTexts(argc, argv), platform::SystemRegional());
        if (asked.AsksForOutput() && !asked.Print &&
            !script_output::NamesTreemapPng(asked.TreemapTo))
            return RunWithoutWindow(argc, argv, probe, nullptr);
        std::fputs(
            "quillmere: this run shows a window, and the windows are not installed: install "
            "the package quillmere-gui\n",
            stderr);
        return 1;
    }
    // argv goes on unchanged, so the window program reads the same command line. execv returns
    // only when it fails, so what follows is the error path alone.
    execv(program.c_str(), argv);
    std::fprintf(stderr, "quillmere: cannot start the window program %s: %s\n", program.c_str(),
                 std::strerror(errno));
    // The status shells use for a command they cannot find, which tells this failure from the 1
    // returned when no window program is installed.
    return 127;
}

}  // namespace command_run
