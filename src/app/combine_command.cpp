/*
 * Combines the results as the command line asks, sorts them by the chosen key and shows them; a
 * refused filter or a failed combination ends the command before anything is shown.
 */
#include "app/main_window.h"
#include "platform/screen_cursor.h"
#include "platform/widgets/radio_group.h"
#include "results_file/combine.h"
#include "tally/sort_dirs.h"

namespace app {

void MainWindow::CombineCommandFiles() {
    if (!TakeListingFilter()) return;
    {
        // The inner block ends the busy cursor before the results are shown.
        platform::Hourglass busy;
        if (results_file::CombineResults(result_, command_.CombineTop, command_.CombineSubs) !=
            tally::Outcome::Done)
            return;
        tally::SortDirs(result_, tally::SortKeyOfItem(sortGroup_->ItemIndex()));
    }
    ShowResults();
}

}  // namespace app
