#include "platform/help.h"

#include <QDir>
#include <QFileInfo>

#include "platform/manual.h"
#include "platform/message_box.h"

namespace platform {

namespace {
bool IsHtml(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

// The program's manual, in the browser when the user prefers it, else in the help window.
bool ShowManual(int context) {
    const QUrl url = ManualUrl(context);
    return (ManualInBrowser() && OpenManualInBrowser(url)) || ViewManual(url);
}
}  // namespace

QString ExistingHelpFile() {
    const QString file = HelpFile();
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
    if (context != 0 && IsHtml(existingFile)) url.setFragment(QString::number(context));
    return url;
}

bool OpenManualInBrowser(const QUrl& url) {
    const QUrl onDisk = ManualUrlOnDisk(url);
    return !onDisk.isEmpty() && OpenWithDesktop(onDisk);
}

void ShowHelp(int context) {
    const QString file = ExistingHelpFile();
    if (file.isEmpty()) {
        if (!ManualExists()) {
            MessageDlg(QStringLiteral("The help file %1 was not found.").arg(HelpFile()),
                       MsgKind::Information, MsgButtons::Ok);
        } else if (!ShowManual(context)) {
            MessageDlg(QStringLiteral("The help file %1 could not be opened.").arg(Manual()),
                       MsgKind::Information, MsgButtons::Ok);
        }
        return;
    }
    if (!OpenWithDesktop(HelpUrl(file, context)))
        MessageDlg(QStringLiteral("The help file %1 could not be opened.").arg(file),
                   MsgKind::Information, MsgButtons::Ok);
}

}  // namespace platform
