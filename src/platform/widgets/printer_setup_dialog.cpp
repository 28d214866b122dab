#include "platform/widgets/printer_setup_dialog.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include "platform/widgets/help_context.h"

namespace platform {

QString FileNameFromTitle(const QString& title) {
    QString name;
    for (const QChar c : title) {
        const bool allowed = c != QLatin1Char('/') && c.isPrint();
        const QChar put = allowed ? c : QLatin1Char('_');
        if (put == QLatin1Char('_') &&
            (name.isEmpty() || name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('_'))))
            continue;
        if (put == QLatin1Char(' ') && name.endsWith(QLatin1Char('_'))) name.chop(1);
        name += put;
    }
    while (name.endsWith(QLatin1Char('_')) || name.endsWith(QLatin1Char(' ')) ||
           name.endsWith(QLatin1Char('-')))
        name.chop(1);
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Quillmere") : name;
}

void MakeSetupDialog(QPrintDialog& dialog) {
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    // Qt's dialog on this system shows its range group all the same; it is hidden by name
    // when there is one of that name.
    if (auto* range = dialog.findChild<QWidget*>(QStringLiteral("gbPrintRange"))) range->hide();
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
}

DialogAnswer<QPageLayout::Orientation> PrinterSetupDialog::Show(QWidget* parent, Desktop& desktop,
                                                                MessageResponder& boxes) const {
    if (!Printer) return {};
    // Qt's dialog proposes a file named after the job: the title would make a path of it.
    const QString jobName = Printer->docName();
    Printer->setDocName(FileNameFromTitle(FileTitle));
    QPrintDialog dialog(Printer, parent);
    MakeSetupDialog(dialog);
    // Qt's dialog on this system sets some of its parts again as it is shown.
    QTimer::singleShot(0, &dialog, [&dialog] { MakeSetupDialog(dialog); });
    if (HelpContext != 0) AddHelpButton(dialog, desktop, boxes, HelpContext);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    Printer->setDocName(jobName);
    if (!confirmed) return {};
    return {true, Printer->pageLayout().orientation()};
}

void PrinterSetupDialog::Accept(QPageLayout::Orientation orientation) {
    if (Printer) Printer->setPageOrientation(orientation);
}

}  // namespace platform
