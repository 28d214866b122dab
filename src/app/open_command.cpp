/*
 * Handles the Open button and the file question; the controls are read into the run's settings
 * before the run opens a file.
 */
#include "app/main_window.h"
#include "results_file/dialog_folder.h"

namespace app {

void MainWindow::OpenButtonClick() {
    ReadControls(run_.Settings());
    run_.OpenResultsFile(QString());
}

std::optional<QString> MainWindow::AskResultsFile(const QString& title) {
    const QString ownTitle = openDialog_.Title;
    if (!title.isEmpty()) openDialog_.Title = title;
    openDialog_.InitialDir = results_file::InitialDialogFolder();
    openDialog_.FileName.clear();
    const bool chosen = services_.Dialogs.Answer(openDialog_, this);
    // Put back before the answer is checked, so a cancelled dialog loses the borrowed title too.
    openDialog_.Title = ownTitle;
    if (!chosen) return std::nullopt;
    return openDialog_.FileName;
}

}  // namespace app
