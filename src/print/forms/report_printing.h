#pragma once
// Printing from the results window: its Print button (with the options dialog) and its
// print for the command line (without).

#include <QObject>
#include <functional>

#include "platform/clock.h"
#include "platform/services.h"
#include "print/print_settings.h"

namespace platform {
class Printer;
}  // namespace platform
namespace view {
class ResultsWindow;
}  // namespace view

namespace print {

// What printing uses of the main window: the print settings it keeps.
struct PrintMainWindow {
    std::function<PrintSettings()> Settings;
    std::function<void(const PrintSettings&)> KeepSettings;  // the settings of a confirmed print
};

// What a print needs of the program, which owns it: the printer (asked for when a print
// starts, and outliving it) and the clock a long print's progress waits by.
struct PrintServices {
    std::function<platform::Printer&()> Printer;
    platform::SteadyNow Now;
};

class ReportPrinting {
public:
    // program: what the print asks of the process (the desktop's hourglass, the dialogs of
    // its options); it outlives the printing.
    ReportPrinting(view::ResultsWindow& window, PrintMainWindow mainWindow, PrintServices services,
                   const platform::Services& program)
        : window_(window),
          main_(std::move(mainWindow)),
          services_(std::move(services)),
          program_(program) {}

    // Prints the result the window shows. With askOptions the options dialog comes first,
    // and a Cancel there prints nothing and changes nothing; without it the report has the
    // title the dialog would have preset and the window's bar colours.
    void PrintReport(bool askOptions);

private:
    view::ResultsWindow& window_;
    PrintMainWindow main_;
    PrintServices services_;
    const platform::Services program_;
};

}  // namespace print
