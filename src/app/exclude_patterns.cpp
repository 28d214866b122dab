// The exclude patterns that every walk leaves out: shown on "Options 2", changed with its
// Exclude button.
#include <QLabel>

#include "app/exclude_dialog.h"
#include "app/main_window.h"
#include "platform/widgets/plain_tool_tip.h"

namespace app {

void MainWindow::SetExcludes(const QStringList& patterns) {
    run_.Settings().SetExcludes(patterns);
    // The label is filled from the settings rather than from patterns, so it shows what the run
    // holds.
    ShowExcludes();
}

void MainWindow::ShowExcludes() {
    const QStringList shown = run_.Settings().ExcludePatterns();
    excludeLabel_->setText(shown.isEmpty() ? QStringLiteral("Exclude: nothing")
                                           : QStringLiteral("Exclude: ") + shown.join(", "));
    platform::SetPlainToolTip(*excludeLabel_, shown.join('\n'));
}

void MainWindow::ExcludeButtonClick() {
    ExcludeDialog dialog(services_.Desktop, services_.Messages, this);
    dialog.SetPatterns(run_.Settings().ExcludePatterns());
    if (dialog.exec() == QDialog::Accepted) SetExcludes(dialog.Patterns());
}

}  // namespace app
