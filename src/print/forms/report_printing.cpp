#include "print/forms/report_printing.h"

#include "platform/printing/printer.h"
#include "print/forms/print_options_dialog.h"
#include "print/printed_report.h"
#include "view/forms/results_window.h"

namespace print {

void ReportPrinting::PrintReport(bool askOptions) {
    view::ListLayout& layout = window_.Layout();
    const QColor dirColor = layout.DirBarColor;
    const QColor subDirColor = layout.SubDirBarColor;
    platform::Printer& printer = platform::CurrentPrinter();
    QString title = PresetTitle(layout.Result.Header().ResultPath);
    if (askOptions) {
        PrintOptionsDialog options(
            &window_, {title, main_.PrintFontOwn, main_.PrintFontDialog, window_.Shown().DirFont,
                       layout.Result.Header().ResultPath, main_.ColorEditDblClick, printer});
        if (!options.ShowPrintOptions(layout.PrintDirBarColor, layout.PrintSubDirBarColor,
                                      Pages.PageStart, Pages.PageEnd))
            return;
        layout.DirBarColor = layout.PrintDirBarColor;
        layout.SubDirBarColor = layout.PrintSubDirBarColor;
    }
    ReportSettings settings;
    settings.Title = title.toStdString();
    settings.Font = printer.PaperFont(main_.PrintFontDialog.Font);
    settings.DateLine = window_.DateLine().toStdString();
    settings.Pages = Pages;
    PrintListing(layout, printer, settings);
    layout.DirBarColor = dirColor;
    layout.SubDirBarColor = subDirColor;
    window_.FormResize();  // lays the window out again and repaints it
}

}  // namespace print
