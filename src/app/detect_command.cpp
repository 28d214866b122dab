#include <QLineEdit>

#include "app/directory_list.h"
#include "app/main_window.h"
#include "platform/drives.h"
#include "platform/widgets/radio_group.h"
#include "tally/cluster_detect.h"

namespace app {

void MainWindow::DetectButtonClick() {
    DetectClusterSize(true);
}

void MainWindow::DetectClusterSize(bool interactive) {
    // A drive that does not answer would hold the window for as long as it stays silent.
    const QString directory = directoryList_->Directory();
    if (platform::AskDirectory(directory) == platform::DirectoryAnswer::Silent) {
        if (interactive) ShowDriveNotAnswering(CurrentDrive());
        return;
    }
    const auto text =
        tally::DetectClusterSize(directory, detectMethodGroup_->ItemIndex(), interactive);
    if (text) clusterSizeEdit_->setText(*text);
}

}  // namespace app
