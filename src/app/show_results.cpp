#include "view/forms/show_results.h"

#include <QLabel>
#include <tuple>

#include "app/quillmere_form.h"
#include "platform/widgets/color_edit.h"
#include "results_file/results_file.h"

// Shows the result in the results window, or saves it for the command line.
void TQuillmereForm::ShowResults() {
    view::ShowResultsContext context{Result,
                                     CurrentUnits(),
                                     DirColor->Color(),
                                     SubDirColor->Color(),
                                     DirFontLabel->font(),
                                     PrintTitle,
                                     CmdSaveTo,
                                     CmdExit,
                                     CmdPrint,
                                     CmdNoCancel};
    // A save that fails has shown its box; nothing else follows from it.
    context.WriteResults = [this](const QString& fileName) {
        std::ignore = results_file::WriteResultsFile(Result, fileName);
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
