/*
 * Turns the properties of an open or save dialog into a QFileDialog, runs it modally and returns
 * the chosen path. OpenDialog and SaveDialog differ only in the accept mode they pass to
 * ShowFileDialog, which gets its filters from QtNameFilters and its column widths from
 * WidenDetailColumns.
 */
#include "platform/widgets/file_dialogs.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeView>

#include "platform/widgets/help_context.h"

namespace platform {

QStringList QtNameFilters(const QString& filter) {
    // Takes off a pattern list the description already ends in, which would otherwise appear twice
    // once the patterns are added below.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in pairs, so a last description without a pattern is dropped; an empty filter
    // splits into one part and gives an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(trailingPatterns);
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Both texts go into one arg call, so a "%1" within the description is not replaced in
        // turn. "Logs|*.log;*.txt" becomes "Logs (*.log *.txt)".
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.simplified());
    }
    return filters;
}

namespace {

// A least size, not a fixed one: a dialog of 640 by 500 becomes 780 by 500.
constexpr QSize kRoomyDialog(780, 480);

// Sizes, types and dates shown whole; the name takes what is left.
void WidenDetailColumns(QFileDialog& dialog) {
    // The detail list is found among the dialog's child widgets, which exist because Qt's own
    // dialog is used; without one the widths stay as they are.
    auto* details = dialog.findChild<QTreeView*>();
    if (!details) return;
    QHeaderView* header = details->header();
    const QFontMetrics metrics = details->fontMetrics();
    // Widths are measured on sample texts in the view's own font, plus 24 pixels of room.
    const int size = metrics.horizontalAdvance(QStringLiteral("000.00 KiB")) + 24;
    const int type = metrics.horizontalAdvance(QStringLiteral("Folder File")) + 24;
    const int date = metrics.horizontalAdvance(QStringLiteral("22/12/2026 00:00:00 PM")) + 24;
    // Otherwise the last column, the date, would stretch as well and compete with the name for the
    // space left.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->resizeSection(1, size);
    header->resizeSection(2, type);
    header->resizeSection(3, date);
}

DialogAnswer<QString> ShowFileDialog(const FileDialogProperties& p, QFileDialog::AcceptMode mode,
                                     QWidget* parent, Desktop& desktop, MessageResponder& boxes) {
    QFileDialog dialog(parent, p.Title, p.InitialDir);
    // Qt's own dialog, so that the help button and F1 can be added.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen)
        dialog.setFileMode((p.Options & kFileMustExist) ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(p.Options & kOverwritePrompt));
    const QStringList filters = QtNameFilters(p.Filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(p.DefaultExt);
    if (!p.FileName.isEmpty()) dialog.selectFile(p.FileName);
    if (p.Options & kShowHelp) AddHelpButton(dialog, desktop, boxes, p.HelpContext);
    // Room for the name, size, type and date columns of the detail view.
    dialog.resize(dialog.size().expandedTo(kRoomyDialog));
    WidenDetailColumns(dialog);
    // An accepted dialog with no file selected counts as cancelled, which also keeps first() off
    // an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return {true, dialog.selectedFiles().first()};
}
}  // namespace

DialogAnswer<QString> OpenDialog::Show(QWidget* parent, Desktop& desktop,
                                       MessageResponder& boxes) const {
    return ShowFileDialog(*this, QFileDialog::AcceptOpen, parent, desktop, boxes);
}

DialogAnswer<QString> SaveDialog::Show(QWidget* parent, Desktop& desktop,
                                       MessageResponder& boxes) const {
    return ShowFileDialog(*this, QFileDialog::AcceptSave, parent, desktop, boxes);
}

}  // namespace platform
