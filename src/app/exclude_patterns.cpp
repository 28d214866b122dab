// The exclude patterns that every walk leaves out: shown on "Options 2", changed with its
// Exclude button.
#include <QInputDialog>
#include <QLabel>

#include "app/main_window.h"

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
    // The tool tip has one pattern a line, the form in which the dialog takes them.
    excludeLabel_->setToolTip(shown.join('\n'));
}

void MainWindow::ExcludeButtonClick() {
    bool ok = false;
    const QString text = QInputDialog::getMultiLineText(
        this, QStringLiteral("Exclude"),
        QStringLiteral("Leave out of every walk, one pattern a line:\n"
                       "* ? [...] as in the shell; a pattern with \"/\" is a path below the "
                       "start directory."),
        run_.Settings().ExcludePatterns().join('\n'), &ok);
    // Cancel leaves the patterns as they were. Blank lines are dropped, so accepting an empty text
    // clears the list, and "a", a blank line and "b" give two patterns.
    if (ok) SetExcludes(text.split('\n', Qt::SkipEmptyParts));
}

}  // namespace app
