/*
 * Shows help for a context number from one of two sources. An existing help file wins and goes to
 * the desktop to open; the manual is tried only when there is none. Failures end in a message box,
 * so callers get no result to check.
 */
#include "platform/help.h"

#include <QDir>
#include <QFileInfo>

#include "platform/desktop.h"
#include "platform/manual.h"
#include "platform/message_box.h"

namespace platform {

namespace {
bool IsHtml(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

// The program's manual, in the browser when the user prefers it, else in the help window.
bool ShowManual(Desktop& desktop, int context) {
    const QUrl url = ManualUrl(desktop, context);
    // A browser that cannot be opened falls through to the help window, so false means the window
    // failed too.
    return (ManualInBrowser() && OpenManualInBrowser(desktop, url)) || desktop.ViewManual(url);
}
}  // namespace

QString ExistingHelpFile(const Desktop& desktop) {
    const QString file = desktop.HelpFile();
    if (QFileInfo(file).isFile()) return file;
    const QFileInfo info(file);
    const QString base = info.dir().filePath(info.completeBaseName());
    for (const char* suffix : {".html", ".htm"}) {
        const QString html = base + QLatin1String(suffix);
        if (QFileInfo(html).isFile()) return html;
    }
    return {};
}

QUrl HelpUrl(const QString& existingFile, int context) {
    QUrl url = QUrl::fromLocalFile(QFileInfo(existingFile).absoluteFilePath());
    // Context 12 turns a.html into a.html#12; context 0 and other file types get no fragment.
    if (context != 0 && IsHtml(existingFile)) url.setFragment(QString::number(context));
    return url;
}

bool OpenManualInBrowser(Desktop& desktop, const QUrl& url) {
    const QUrl onDisk = ManualUrlOnDisk(url);
    // An empty URL counts as failure, which lets ShowManual fall back to the window.
    return !onDisk.isEmpty() && desktop.Open(onDisk);
}

void ShowHelp(Desktop& desktop, MessageResponder& boxes, int context) {
    const QString file = ExistingHelpFile(desktop);
    if (file.isEmpty()) {
        if (!ManualExists(desktop)) {
            MessageDlg(boxes,
                       QStringLiteral("The help file %1 was not found.").arg(desktop.HelpFile()),
                       MsgKind::Information, MsgButtons::Ok);
        } else if (!ShowManual(desktop, context)) {
            MessageDlg(
                boxes,
                QStringLiteral("The help file %1 could not be opened.").arg(desktop.Manual()),
                MsgKind::Information, MsgButtons::Ok);
        }
        return;
    }
    if (!desktop.Open(HelpUrl(file, context)))
        MessageDlg(boxes, QStringLiteral("The help file %1 could not be opened.").arg(file),
                   MsgKind::Information, MsgButtons::Ok);
}

}  // namespace platform
