#pragma once
// The help call: opens a help file put beside the program at a context number with the
// desktop's opener; without one, the program's own manual at the context's section (see
// manual.h); an information box when neither is there.

#include <QString>
#include <QUrl>

namespace platform {

class Desktop;
class MessageResponder;

// The file really opened: the desktop's help file (see desktop.h), else an HTML help of the
// same base name (".html", then ".htm"); empty when none of them exists.
QString ExistingHelpFile(const Desktop& desktop);
// What the opener is given: the existing help file, with the context as the fragment of
// an HTML help ("QUILLMER.html#10003"); context 0 opens the file at its start.
QUrl HelpUrl(const QString& existingFile, int context);
// Opens the help at context on desktop; an information box, through boxes, when there is no
// help or it cannot be opened.
void ShowHelp(Desktop& desktop, MessageResponder& boxes, int context);
// Opens a url of the program's manual in the desktop's browser; false when it could not.
bool OpenManualInBrowser(Desktop& desktop, const QUrl& url);

}  // namespace platform
