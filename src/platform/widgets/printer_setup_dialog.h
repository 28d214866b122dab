#pragma once
// The printer set-up dialog on a printer object; the scripted answer is the orientation.

#include <QPageLayout>
#include <QString>

#include "platform/widgets/scripted_dialog.h"

class QPrinter;

namespace platform {

class PrinterSetupDialog : public ScriptedDialog<PrinterSetupDialog, QPageLayout::Orientation> {
public:
    QPrinter* Printer = nullptr;  // not owned; set before Execute
    int HelpContext = 0;
    // The report's title: printing to a file proposes a file named after it.
    QString FileTitle;

    DialogAnswer<QPageLayout::Orientation> Show(QWidget* parent) const;
    void Accept(QPageLayout::Orientation orientation);
};

// A file name (without extension) made from a title: what no file name may hold ("/",
// control characters) becomes "_", with none left beside a blank or at either end, and no
// leading dot; "Quillmere" when nothing is left. "Quillmere - /usr/lib" gives
// "Quillmere - usr_lib".
QString FileNameFromTitle(const QString& title);

}  // namespace platform
