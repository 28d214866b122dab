#include "platform/help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <utility>

#include "platform/message_box.h"

namespace platform {

namespace {
QString helpFile;
HelpOpener desktopOpener;
HelpOpener opener;  // the tests' in place of the desktop's

bool IsHtml(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}
}  // namespace

void SetHelpFile(const QString& path) {
    helpFile = path;
}

QString HelpFile() {
    if (!helpFile.isEmpty()) return helpFile;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("QUILLMER.HLP"));
}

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

void ShowHelp(int context) {
    const QString file = ExistingHelpFile();
    if (file.isEmpty()) {
        MessageDlg(QStringLiteral("The help file %1 was not found.").arg(HelpFile()),
                   MsgKind::Information, MsgButtons::Ok);
        return;
    }
    const QUrl url = HelpUrl(file, context);
    const HelpOpener& openWith = opener ? opener : desktopOpener;
    const bool opened = openWith && openWith(url);
    if (!opened)
        MessageDlg(QStringLiteral("The help file %1 could not be opened.").arg(file),
                   MsgKind::Information, MsgButtons::Ok);
}

void SetDesktopOpener(HelpOpener o) {
    desktopOpener = std::move(o);
}

void SetHelpOpener(HelpOpener o) {
    opener = std::move(o);
}

}  // namespace platform
