#pragma once
// The program's own user manual: HTML among the program's resources, one section (an
// anchor named by the number) for each help context. The help call shows it in the
// program's help window, or in the desktop's browser when the user prefers that.

#include <QString>
#include <QUrl>

namespace platform {

class Desktop;

// Whether the desktop's manual (see desktop.h) is there.
bool ManualExists(const Desktop& desktop);
// The desktop's manual at the section of context; context 0 opens it at its start.
QUrl ManualUrl(const Desktop& desktop, int context);
// The manual's table of contents.
QUrl ManualContentsUrl(const Desktop& desktop);

// The user's choice, kept between runs: the manual opens in the desktop's browser.
bool ManualInBrowser();
void SetManualInBrowser(bool inBrowser);
// What a browser is given for a url of the manual: a manual among the resources is first
// copied, with its pictures, into the user's cache. Empty when that copy cannot be written.
QUrl ManualUrlOnDisk(const QUrl& url);

}  // namespace platform
