/*
 * Reads the controls into the run's settings, then starts the comparison that belongs to the
 * button pressed.
 */
#include <QPushButton>

#include "app/main_window.h"

namespace app {

void MainWindow::CompareButtonClick(QObject* sender) {
    using results_file::CompareKind;
    ReadControls(run_.Settings());
    // Any sender other than compareFilesButton_ means a comparison with the disk.
    run_.Compare(sender == compareFilesButton_ ? CompareKind::TwoFiles : CompareKind::FileWithDisk,
                 false);
}

}  // namespace app
