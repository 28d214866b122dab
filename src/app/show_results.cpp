#include <QLabel>
#include <tuple>

#include "app/main_window.h"
#include "app/results_window_host.h"
#include "platform/widgets/color_edit.h"
#include "results_file/results_file.h"

namespace app {

// Nothing for an empty table; with -V, saves the result to that file instead of showing it
// (and ends the run with -X); else shows the result in the results window until it closes
// (one whose total is zero too: an empty start directory is its one row, a comparison
// whose changes cancel out shows them), then ends the run with -X and lifts -Z.
void MainWindow::ShowResults() {
    if (result_.Empty()) return;
    if (!command_.SaveTo.isEmpty()) {
        // A save that fails has shown its box; nothing else follows from it.
        std::ignore = results_file::WriteResultsFile(result_, command_.SaveTo);
        command_.SaveTo.clear();
        if (command_.Exit) close();
        return;
    }
    // A main window without a results window (in tests) shows nothing.
    if (resultsHost_) {
        const view::BarColors colors{dirColorEdit_->Color(), subDirColorEdit_->Color()};
        printSettings_.Colors = colors;  // a print's colours start as the list's
        resultsHost_->DisplayResults({.Units = CurrentUnits(),
                                      .Colors = colors,
                                      .DirFont = dirFontLabel_->font(),
                                      .PrintOnce = command_.Print});
    }
    if (command_.Exit) close();
    command_.NoCancel = false;
}

}  // namespace app
