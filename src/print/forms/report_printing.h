#pragma once
// Printing from the results window: its Print button (with the options dialog) and its
// print for the command line (without).

#include <QObject>
#include <functional>

#include "platform/widgets/font_dialog.h"
#include "print/page_range.h"

namespace view {
class ResultsWindow;
}  // namespace view

namespace print {

// What printing uses of the main window. The references outlive the ReportPrinting.
struct PrintMainWindow {
    platform::FontDialog& PrintFontDialog;  // its font is the print font
    bool& PrintFontOwn;
    std::function<void(QObject* sender)> ColorEditDblClick;
};

class ReportPrinting {
public:
    ReportPrinting(view::ResultsWindow& window, PrintMainWindow mainWindow)
        : window_(window), main_(std::move(mainWindow)) {}

    // Prints the result the window shows. With askOptions the options dialog comes first,
    // and a Cancel there prints nothing and changes nothing; without it the report has the
    // title the dialog would have preset. The window is laid out again and repainted
    // afterwards.
    void PrintReport(bool askOptions);

    PageRange Pages;  // the last confirmed range, for the next dialog

private:
    view::ResultsWindow& window_;
    PrintMainWindow main_;
};

}  // namespace print
