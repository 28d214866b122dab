#include "view/forms/show_results.h"

#include <QLabel>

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
    context.WriteResults = [this](const QString& fileName) {
        results_file::WriteResultsFile(Result, fileName);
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
