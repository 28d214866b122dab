#pragma once
// The printer set-up dialog on a printer object; the scripted answer is the orientation.

#include <QPageLayout>
#include <QString>

#include "platform/widgets/shown_dialogs.h"

class QPrintDialog;
class QPrinter;

namespace platform {

class PrinterSetupDialog {
public:
    QPrinter* Printer = nullptr;  // not owned; set before it is answered
    int HelpContext = 0;
    // The report's title: printing to a file proposes a file named after it.
    QString FileTitle;

    DialogAnswer<QPageLayout::Orientation> Show(QWidget* parent, Desktop& desktop,
                                                MessageResponder& boxes) const;
    void Accept(QPageLayout::Orientation orientation);
};

// Qt's print dialog as the printer set-up: titled "Printer Setup", its confirming button
// "OK" instead of "Print" (it only sets the printer up; Printer Options prints), and no
// page range of its own (the pages are Printer Options' to choose).
void MakeSetupDialog(QPrintDialog& dialog);

// A file name (without extension) made from a title: what no file name may hold ("/",
// control characters) becomes "_", with none left beside a blank or at either end, and no
// leading dot; "Quillmere" when nothing is left. "Quillmere - /usr/lib" gives
// "Quillmere - usr_lib".
QString FileNameFromTitle(const QString& title);

}  // namespace platform
