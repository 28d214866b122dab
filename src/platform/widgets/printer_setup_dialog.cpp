#include "platform/widgets/printer_setup_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

#include "platform/widgets/help_context.h"

namespace platform {

DialogAnswer<QPageLayout::Orientation> PrinterSetupDialog::Show(QWidget* parent) const {
    if (!Printer) return {};
    QPrintDialog dialog(Printer, parent);
    if (HelpContext != 0) AddHelpButton(dialog, HelpContext);
    if (dialog.exec() != QDialog::Accepted) return {};
    return {true, Printer->pageLayout().orientation()};
}

void PrinterSetupDialog::Accept(QPageLayout::Orientation orientation) {
    if (Printer) Printer->setPageOrientation(orientation);
}

}  // namespace platform
