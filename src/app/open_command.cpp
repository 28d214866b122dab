#include <QLineEdit>

#include "app/main_window.h"
#include "platform/message_box.h"
#include "platform/screen_cursor.h"
#include "platform/widgets/radio_group.h"
#include "results_file/dialog_folder.h"
#include "results_file/export_reader.h"
#include "results_file/results_file.h"
#include "tally/parse_size.h"
#include "tally/sort_dirs.h"

namespace app {

void MainWindow::OpenButtonClick() {
    OpenResultsFile(QString());
}

bool MainWindow::TakeListingFilter() {
    // Parsed aside, so that a refused text leaves the former result as it was.
    tally::SizeValue threshold;
    if (!tally::ParseSizeField(filterEdit_->text(), tally::SizeField::Filter, threshold))
        return false;
    tally::ListingFilter filter;
    filter.ListThreshold = threshold;
    result_.SetFilter(filter);
    return true;
}

void MainWindow::OpenResultsFile(const QString& name) {
    if (!TakeListingFilter()) return;
    openDialog_.InitialDir = results_file::InitialDialogFolder();
    openDialog_.FileName.clear();
    if (name.isEmpty()) {
        if (!openDialog_.Execute(this)) return;
    } else {
        openDialog_.FileName = name;
    }
    // An export is read as a walk counting as the options say would have made it.
    tally::Counting counting;
    const bool standardInput = openDialog_.FileName == QLatin1String("-");
    if ((standardInput || results_file::IsDiskUsageExport(openDialog_.FileName)) &&
        !CurrentCounting(counting))
        return;
    if (results_file::ReadResultsFile(result_, openDialog_.FileName, counting) !=
        tally::Outcome::Done)
        return;
    {
        platform::Hourglass busy;
        tally::SortDirs(result_, tally::SortKeyOfItem(sortGroup_->ItemIndex()));
    }
    ShowResults();
}

}  // namespace app
