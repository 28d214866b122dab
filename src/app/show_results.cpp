#include <QLabel>

#include "app/main_window.h"
#include "app/results_window_host.h"
#include "platform/widgets/color_edit.h"

namespace app {

// Nothing for an empty table; with -V or --format, writes the result to that file (or
// standard output) instead of showing it (and ends the run with -X), unless -P asks for a
// print too; else shows the result in the results window until it closes (one whose total
// is zero too: an empty start directory is its one row, a comparison whose changes cancel
// out shows them; printed once with -P), then ends the run with -X and lifts -Z.
void MainWindow::ShowResults() {
    if (result_.Empty()) return;
    if (!command_.SaveTo.isEmpty() || command_.Format) {
        WriteCommandOutput();
        command_.SaveTo.clear();
        command_.Format.reset();
        if (!command_.Print) {
            if (command_.Exit) close();
            return;
        }
    }
    // A main window without a results window (in tests) shows nothing.
    if (resultsHost_) {
        const view::BarColors colors{dirColorEdit_->Color(), subDirColorEdit_->Color()};
        printSettings_.Colors = colors;  // a print's colours start as the list's
        resultsHost_->DisplayResults({.Units = CurrentUnits(),
                                      .Colors = colors,
                                      .DirFont = fontDialog_.Font,
                                      .PrintOnce = command_.Print});
    }
    if (command_.Exit) close();
    command_.NoCancel = false;
}

}  // namespace app
