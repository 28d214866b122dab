#include "view/forms/show_results.h"

#include <QLabel>
#include <tuple>

#include "app/main_window.h"
#include "platform/widgets/color_edit.h"
#include "results_file/results_file.h"

namespace app {

// Shows the result in the results window, or saves it for the command line.
void MainWindow::ShowResults() {
    QString printTitle;
    view::ShowResultsContext context{result_,
                                     CurrentUnits(),
                                     dirColorEdit_->Color(),
                                     subDirColorEdit_->Color(),
                                     dirFontLabel_->font(),
                                     printTitle,
                                     command_.SaveTo,
                                     command_.Exit,
                                     command_.Print,
                                     command_.NoCancel};
    // A save that fails has shown its box; nothing else follows from it.
    context.WriteResults = [this](const QString& fileName) {
        std::ignore = results_file::WriteResultsFile(result_, fileName);
    };
    context.HideMainWindow = [this] {
        if (isVisible()) hide();
    };
    context.ShowMainWindow = [this] {
        show();
        raise();
        activateWindow();
    };
    context.CloseMainWindow = [this] { close(); };
    view::ShowResults(context);
}

}  // namespace app
