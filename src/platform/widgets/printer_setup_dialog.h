#pragma once
// The printer set-up dialog on a printer object; the scripted answer is the orientation.

#include <QPageLayout>

#include "platform/widgets/scripted_dialog.h"

class QPrinter;

namespace platform {

class PrinterSetupDialog : public ScriptedDialog<PrinterSetupDialog, QPageLayout::Orientation> {
public:
    QPrinter* Printer = nullptr;  // not owned; set before Execute
    int HelpContext = 0;

    DialogAnswer<QPageLayout::Orientation> Show(QWidget* parent) const;
    void Accept(QPageLayout::Orientation orientation);
};

}  // namespace platform
