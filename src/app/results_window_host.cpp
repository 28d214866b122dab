/*
 * Links the main window and the results window: DisplayResults passes this host along with the
 * result, and the window can then call back through it to hide or show the owner, save or print.
 * Saving reads the result through a reference, so it writes what the table holds at the time of
 * the call.
 */
#include "app/results_window_host.h"

#include <QWidget>
#include <tuple>

#include "results_file/results_file.h"
#include "view/forms/results_window.h"

namespace app {

ResultsWindowHost::ResultsWindowHost(QWidget& owner, const tally::DirectoryResult& result,
                                     view::ResultsWindow& window, print::PrintMainWindow printing,
                                     print::PrintServices printServices,
                                     const platform::Services& services)
    : owner_(owner),
      result_(result),
      window_(window),
      services_(services),
      printing_(window, std::move(printing), std::move(printServices), services) {}

void ResultsWindowHost::DisplayResults(const view::ShownResult& shown) {
    window_.DisplayResults(shown, *this);
}

void ResultsWindowHost::HideOwner() {
    if (owner_.isVisible()) owner_.hide();
}

// Showing alone can leave the window behind others, so it is also raised and activated.
void ResultsWindowHost::ShowOwner() {
    owner_.show();
    owner_.raise();
    owner_.activateWindow();
}

void ResultsWindowHost::SaveResult(const QString& fileName) {
    // A save that fails has shown its box; nothing else follows from it.
    std::ignore = results_file::WriteResultsFile(services_, result_, fileName);
}

void ResultsWindowHost::PrintResult(bool askOptions) {
    printing_.PrintReport(askOptions);
}

}  // namespace app
