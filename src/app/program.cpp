#include "app/program.h"

#include <QApplication>
#include <QIcon>
#include <memory>

#include "app/main_window.h"
#include "app/progress_dialog.h"
#include "app/results_window_host.h"
#include "command_run/batch_mode.h"
#include "command_run/command_line.h"
#include "command_run/window_launch.h"
#include "platform/drawing/qt_desktop.h"
#include "platform/message_box.h"
#include "platform/name_text.h"
#include "platform/printing/printer.h"
#include "platform/regional.h"
#include "platform/services.h"
#include "platform/widgets/help_window.h"
#include "platform/widgets/qt_message_responder.h"
#include "platform/widgets/return_presses_buttons.h"
#include "platform/widgets/shown_dialogs.h"
#include "view/forms/results_window.h"

namespace app {

namespace {

// The program with its windows; on the offscreen platform (batch mode) they are drawn
// unseen.
int RunWindowProgram(int argc, char** argv, platform::ProbeSession& probe,
                     tally::TreeScanner* scanner) {
    command_run::KeepStandardErrorForMessages();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    // Every window shows the program's own icon, the one its launcher shows.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/quillmere-256.png")));
    const bool batch = QGuiApplication::platformName() == QLatin1String("offscreen");
    const platform::RegionalSettings regional = platform::SystemRegional();
    // A mistake in the command line is told before any window is made: status 2.
    // The arguments QApplication left (it takes its own): patterns and paths as their bytes.
    const command_run::CommandOptions command =
        command_run::ReadRunCommandLine(platform::ArgumentTexts(argc, argv), regional, probe);
    if (command_run::TellRunMistake(probe, command, batch)) return 2;
    platform::InstallReturnPressesButtons(&application);
    // The help window is built when the manual is first opened: most runs never show it.
    std::unique_ptr<platform::HelpWindow> helpWindow;
    platform::QtDesktop desktop([&helpWindow](platform::Desktop& on, const QUrl& url) {
        if (!helpWindow) helpWindow = std::make_unique<platform::HelpWindow>(on);
        helpWindow->ShowAt(url);
    });
    platform::QtMessageResponder desktopBoxes(desktop);
    platform::BatchResponder batchBoxes;
    // What the run shows, until its windows close, decides a batch run's exit status.
    platform::ShownMessages shown(batch ? static_cast<platform::MessageResponder&>(batchBoxes)
                                        : desktopBoxes);
    platform::ShownDialogs dialogs(desktop, shown);
    const platform::Services services{regional, desktop, dialogs, shown, probe};

    ProgressDialog progressDialog;
    progressDialog.UseScanner(scanner);
    MainWindow mainWindow(progressDialog, services);
    view::ResultsWindow resultsWindow(mainWindow.Result(), services);
    resultsWindow.SetCloseAfterFirstPaint(batch);
    platform::PrinterOnDemand printer(shown);
    ResultsWindowHost resultsWindowHost(
        mainWindow, mainWindow.Result(), resultsWindow,
        {[&mainWindow] { return mainWindow.PrintSettings(); },
         [&mainWindow](const print::PrintSettings& s) { mainWindow.SetPrintSettings(s); }},
        {[&printer]() -> platform::Printer& { return printer.Get(); },
         platform::SystemSteadyClock()},
        services);
    mainWindow.SetResultsHost(&resultsWindowHost);
    mainWindow.SetCommandLine(command, batch);
    mainWindow.show();
    const int status = QApplication::exec();

    if (batch && platform::WarningOrErrorAmong(shown.Since(0))) return 1;
    return status;
}

}  // namespace

int RunProgram(int argc, char** argv, platform::ProbeSession& probe, tally::TreeScanner* scanner) {
    return command_run::RunChosen(argc, argv, probe, scanner, RunWindowProgram);
}

}  // namespace app
