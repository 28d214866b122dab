#include "app/main_window.h"
#include "setup/dde_client_conv.h"
#include "setup/forms/setup_dialog.h"

namespace app {

// The link to the program manager is needed only while the dialog is open: it is made here
// with its fixed service, topic and application.
void MainWindow::SetupButtonClick() {
    setup::DdeClientConv programManager(QStringLiteral("PROGMAN"), QStringLiteral("PROGMAN"),
                                        QStringLiteral("PROGMAN.EXE"));
    setup::SetupDialog dialog(this, iconCreated_, programManager, services_.Desktop,
                              services_.Messages);
    iconCreated_ = dialog.ShowSetup().IconCreated;
}

}  // namespace app
