#include <QLineEdit>

#include "app/directory_list.h"
#include "app/main_window.h"
#include "platform/widgets/radio_group.h"
#include "tally/cluster_detect.h"

namespace app {

void MainWindow::DetectButtonClick() {
    DetectClusterSize(true);
}

void MainWindow::DetectClusterSize(bool interactive) {
    const auto text = tally::DetectClusterSize(directoryList_->Directory(),
                                               detectMethodGroup_->ItemIndex(), interactive);
    if (text) clusterSizeEdit_->setText(*text);
}

}  // namespace app
