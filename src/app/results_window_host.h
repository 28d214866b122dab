#pragma once
// The main window's side of the results window: it steps aside while a result is shown,
// and saves and prints the result for the window.

#include <QString>

#include "platform/services.h"
#include "print/forms/report_printing.h"
#include "tally/dir_table.h"
#include "view/results_window_owner.h"

class QWidget;
namespace view {
class ResultsWindow;
}  // namespace view

namespace app {

// main() makes it and hands it to the main window (MainWindow::SetResultsHost).
class ResultsWindowHost : public view::ResultsWindowOwner {
public:
    // owner: the main window, whose result the results window shows. The owner, the result,
    // the window and services outlive the host.
    ResultsWindowHost(QWidget& owner, const tally::DirectoryResult& result,
                      view::ResultsWindow& window, print::PrintMainWindow printing,
                      print::PrintServices printServices, const platform::Services& services);

    // Shows the result in the results window until it closes.
    void DisplayResults(const view::ShownResult& shown);

    void HideOwner() override;
    void ShowOwner() override;
    void SaveResult(const QString& fileName) override;
    void PrintResult(bool askOptions) override;

private:
    QWidget& owner_;
    const tally::DirectoryResult& result_;
    view::ResultsWindow& window_;
    const platform::Services services_;
    print::ReportPrinting printing_;
};

}  // namespace app
