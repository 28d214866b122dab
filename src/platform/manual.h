#pragma once
// The program's own user manual: HTML among the program's resources, one section (an
// anchor named by the number) for each help context. The help call shows it in the
// program's help window, or in the desktop's browser when the user prefers that.

#include <QString>
#include <QUrl>

namespace platform {

// The manual's main page: the desktop's in force (see desktop.h), by default
// ":/manual/quillmere.html" among the resources.
QString Manual();
bool ManualExists();
// The manual at the section of context; context 0 opens it at its start.
QUrl ManualUrl(int context);
// The manual's table of contents.
QUrl ManualContentsUrl();

// Shows url in the help window of the desktop in force; false when there is none.
bool ViewManual(const QUrl& url);

// The user's choice, kept between runs: the manual opens in the desktop's browser.
bool ManualInBrowser();
void SetManualInBrowser(bool inBrowser);
// What a browser is given for a url of the manual: a manual among the resources is first
// copied, with its pictures, into the user's cache. Empty when that copy cannot be written.
QUrl ManualUrlOnDisk(const QUrl& url);

}  // namespace platform
