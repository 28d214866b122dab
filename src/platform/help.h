#pragma once
// The help call: opens a help file put beside the program at a context number with the
// desktop's opener; without one, the program's own manual at the context's section (see
// manual.h); an information box when neither is there.

#include <QString>
#include <QUrl>

namespace platform {

// The help file the help call opens: the desktop's in force (see desktop.h), by default
// "QUILLMER.HLP" beside the program.
QString HelpFile();
// The file really opened: the help file, else an HTML help of the same base name
// (".html", then ".htm"); empty when none of them exists.
QString ExistingHelpFile();
// What the opener is given: the existing help file, with the context as the fragment of
// an HTML help ("QUILLMER.html#10003"); context 0 opens the file at its start.
QUrl HelpUrl(const QString& existingFile, int context);
// Opens the help at context; an information box when there is no help or it cannot be
// opened.
void ShowHelp(int context);
// Opens a url of the program's manual in the desktop's browser; false when it could not.
bool OpenManualInBrowser(const QUrl& url);

// Opens url with the opener of the desktop in force (a folder in the file manager); false
// when there is none or it failed.
bool OpenWithDesktop(const QUrl& url);

}  // namespace platform
