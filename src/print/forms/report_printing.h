#pragma once
// Printing from the results window: its Print button (with the options dialog) and its
// print for the command line (without).

#include <QObject>
#include <functional>

#include "print/print_settings.h"

namespace view {
class ResultsWindow;
}  // namespace view

namespace print {

// What printing uses of the main window: the print settings it keeps, and its colour
// choice for the colour fields of the options dialog.
struct PrintMainWindow {
    std::function<PrintSettings()> Settings;
    std::function<void(const PrintSettings&)> KeepSettings;  // the settings of a confirmed print
    std::function<void(QObject* sender)> ColorEditDblClick;
};

class ReportPrinting {
public:
    ReportPrinting(view::ResultsWindow& window, PrintMainWindow mainWindow)
        : window_(window), main_(std::move(mainWindow)) {}

    // Prints the result the window shows. With askOptions the options dialog comes first,
    // and a Cancel there prints nothing and changes nothing; without it the report has the
    // title the dialog would have preset and the window's bar colours.
    void PrintReport(bool askOptions);

private:
    view::ResultsWindow& window_;
    PrintMainWindow main_;
};

}  // namespace print
