// What the main window writes for scripts (listings, results files and ncdu exports of the
// command line) and the exclude patterns that every walk leaves out.
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <tuple>

#include "app/main_window.h"
#include "results_file/results_file.h"
#include "script_output/export_writer.h"
#include "script_output/listing_output.h"
#include "script_output/output_file.h"

namespace app {

// Replaces the whole pattern list. Patterns are kept as bytes in the encoding of file names, and
// the label is filled from the stored list, so it shows what the walks will use.
void MainWindow::SetExcludes(const QStringList& patterns) {
    excludes_ = {};
    for (const QString& p : patterns) excludes_.Add(QFile::encodeName(p).toStdString());
    QStringList shown;
    for (const std::string& p : excludes_.Patterns()) shown << QFile::decodeName(p.c_str());
    excludeLabel_->setText(shown.isEmpty() ? QStringLiteral("Exclude: nothing")
                                           : QStringLiteral("Exclude: ") + shown.join(", "));
    excludeLabel_->setToolTip(shown.join('\n'));
}

void MainWindow::ExcludeButtonClick() {
    QStringList now;
    for (const std::string& p : excludes_.Patterns()) now << QFile::decodeName(p.c_str());
    bool ok = false;
    const QString text = QInputDialog::getMultiLineText(
        this, QStringLiteral("Exclude"),
        QStringLiteral("Leave out of every walk, one pattern a line:\n"
                       "* ? [...] as in the shell; a pattern with \"/\" is a path below the "
                       "start directory."),
        now.join('\n'), &ok);
    // Cancel leaves the patterns alone. OK with an empty text gives an empty list, which clears
    // them; blank lines are dropped.
    if (ok) SetExcludes(text.split('\n', Qt::SkipEmptyParts));
}

// Walks the directory straight into the export file, without filling result_. The return value
// does not tell whether the export succeeded: it is true when the command line also asks for a
// saved file, a listing or a print, which need more than the export.
bool MainWindow::WriteCommandExport(const QString& directory) {
    script_output::ExportWalk walk;
    std::ignore = script_output::WriteOutputFile(command_.ExportTo, [&](QIODevice& out) {
        // A relative directory is made absolute before the walk.
        const QString start = QFileInfo(directory).absoluteFilePath();
        walk = script_output::WriteExport(QFile::encodeName(start).toStdString(), excludes_, out);
        return walk.Written;
    });
    // Taken from the walk even when writing failed; it keeps its initial value if the walk never
    // ran.
    unreadable_ = walk.Unreadable;
    return !command_.SaveTo.isEmpty() || command_.Format || command_.Print;
}

// Without a format the result is saved as a results file under SaveTo; with one it is written as a
// listing, in the units currently chosen.
void MainWindow::WriteCommandOutput() {
    // A write that fails has shown its box; nothing else follows from it.
    if (!command_.Format) {
        std::ignore = results_file::WriteResultsFile(result_, command_.SaveTo);
        return;
    }
    const view::DisplayUnits units = CurrentUnits();
    const script_output::ListingFormat format = *command_.Format;
    // A listing without a file name goes to the name "-", so SaveTo may be empty here.
    std::ignore = script_output::WriteOutputFile(
        command_.SaveTo.isEmpty() ? QStringLiteral("-") : command_.SaveTo,
        [&](QIODevice& out) { return script_output::WriteListing(result_, format, units, out); });
}

}  // namespace app
