// Quillmere: shows where the space on a drive goes.
#include <QApplication>

#include "app/batch_mode.h"
#include "app/quillmere_form.h"
#include "app/totalling_form.h"
#include "platform/drawing/qt_desktop.h"
#include "platform/message_box.h"
#include "platform/widgets/qt_message_responder.h"
#include "print/forms/report_printing.h"
#include "view/forms/quillmere_view_form.h"

int main(int argc, char** argv) {
    if (app::PrintInfoText(argc, argv)) return 0;
    // Without a display the program runs on the offscreen platform, in batch mode.
    app::ChooseOffscreenWithoutDisplay();
    app::KeepStandardErrorForMessages();
    QApplication app(argc, argv);
    platform::UseQtDesktop();
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    const bool batch = app::OnOffscreenPlatform();
    platform::QtMessageResponder desktopBoxes;
    if (!batch) platform::SetMessageResponder(&desktopBoxes);

    TQuillmereForm mainForm;
    TTotallingForm totallingForm;
    TQuillmereViewForm viewForm(mainForm.Result);
    print::InstallPrinting(viewForm,
                           {mainForm.PrintFontDialog, mainForm.PrintFontOwn,
                            [&mainForm](QObject* sender) { mainForm.ColorEditDblClick(sender); }});
    mainForm.Arguments = QApplication::arguments().mid(1);
    mainForm.BatchRun = batch;
    viewForm.CloseAfterFirstPaint = batch;
    mainForm.show();
    const int status = QApplication::exec();

    platform::SetMessageResponder(nullptr);
    if (batch && platform::DefaultBatchResponder().WarningOrErrorShown()) return 1;
    return status;
}
