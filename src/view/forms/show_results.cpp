/*
 * Sends a result to the file named by CmdSaveTo or to the results form, and after either closes
 * the main window if CmdExit is set.
 */
#include "view/forms/show_results.h"

#include "view/forms/results_window.h"

namespace view {

namespace {
void Call(const std::function<void()>& f) {
    if (f) f();
}
}  // namespace

void ShowResults(ShowResultsContext& c) {
    if (c.Result.Empty()) return;
    if (!c.CmdSaveTo.isEmpty()) {
        if (c.WriteResults) c.WriteResults(c.CmdSaveTo);
        // Cleared in the owner's string, so that the next result is shown.
        c.CmdSaveTo.clear();
        if (c.CmdExit) Call(c.CloseMainWindow);
        return;
    }
    if (!c.Result.Filter.CompareMode && c.Result.Record(0).TotalSize.IsZero()) return;
    if (QuillmereViewForm) QuillmereViewForm->DisplayResults(c);
    if (c.CmdExit) Call(c.CloseMainWindow);
    c.CmdNoCancel = false;
}

}  // namespace view
