#pragma once
// The help call: opens the program's help file at a context number with the desktop's
// opener, or says in an information box that there is no help file.

#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// The help file the help call opens; until set, "QUILLMER.HLP" beside the program.
void SetHelpFile(const QString& path);
QString HelpFile();
// The file really opened: the help file, else an HTML help of the same base name
// (".html", then ".htm"); empty when none of them exists.
QString ExistingHelpFile();
// What the opener is given: the existing help file, with the context as the fragment of
// an HTML help ("QUILLMER.html#10003"); context 0 opens the file at its start.
QUrl HelpUrl(const QString& existingFile, int context);
// Opens the help at context; an information box when the help file is missing or the
// desktop cannot open it.
void ShowHelp(int context);

// An opener returns false when the file could not be opened.
using HelpOpener = std::function<bool(const QUrl&)>;
// Installs the desktop's opener (UseQtDesktop installs QDesktopServices). Without one,
// the help file cannot be opened.
void SetDesktopOpener(HelpOpener opener);
// Replaces the desktop opener (tests); an empty function restores the desktop's.
void SetHelpOpener(HelpOpener opener);

}  // namespace platform
