/*
 * Gathers what a printout needs from the results window, the stored settings and, if asked, the
 * options dialog, then runs the print. The choices are turned into a ReportSettings, which
 * PrintListing gets together with the window's layout and the printer.
 */
#include "print/forms/report_printing.h"

#include "platform/printing/printer.h"
#include "platform/services.h"
#include "platform/widgets/shown_dialogs.h"
#include "print/forms/print_options_dialog.h"
#include "print/forms/print_progress_dialog.h"
#include "print/printed_report.h"
#include "view/forms/results_window.h"

namespace print {

void ReportPrinting::PrintReport(bool askOptions) {
    const view::ListLayout& layout = window_.Layout();
    platform::Printer& printer = services_.Printer();
    PrintSettings settings = main_.Settings();
    settings.Title = PresetTitle(layout.Result().Header().ResultPath);
    if (askOptions) {
        PrintOptionsDialog options(
            &window_, {window_.Shown().DirFont, layout.Result().Header().ResultPath, printer},
            program_);
        const std::optional<PrintSettings> chosen = options.ShowPrintOptions(settings);
        // Without Print there is neither a printout nor a change to the kept settings.
        if (!chosen) return;
        settings = *chosen;
        main_.KeepSettings(settings);
    } else {
        // Unasked, the print takes the colours of the window's layout instead of the stored ones.
        settings.Colors = layout.Colors();
    }
    ReportSettings report;
    report.Title = settings.Title.toStdString();
    report.Font = printer.PaperFont(settings.Font);
    report.DateLine = window_.DateLine().toStdString();
    report.Pages = settings.Pages;
    report.Colors = settings.Colors;
    report.FactsPage = settings.FactsPage;
    report.Treemap = settings.Treemap;
    if (platform::CanShowDialogs()) {
        // Made after the options dialog has closed, so the time spent there does not count towards
        // its delay.
        PrintProgressDialog progress(&window_, services_.Now);
        PrintListing(program_, layout, printer, report, &progress);
    } else {
        PrintListing(program_, layout, printer, report);  // a batch run: nobody to show it to
    }
}

}  // namespace print
