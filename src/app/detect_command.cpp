/*
 * Brings the run's settings up to date from the controls before detecting the cluster size.
 */
#include "app/main_window.h"

namespace app {

void MainWindow::DetectButtonClick() {
    DetectClusterSize(true);
}

void MainWindow::DetectClusterSize(bool interactive) {
    ReadControls(run_.Settings());
    run_.DetectClusterSize(interactive);
}

}  // namespace app
