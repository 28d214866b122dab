/*
 * Builds the urls the manual is opened with and stores the user's choice of browser or help
 * window. The urls start from the path the desktop gives, either a resource path or a file on
 * disk, with the section as fragment. ManualUrlOnDisk then turns a resource url into a file url by
 * copying the manual's whole folder to the cache.
 */
#include "platform/manual.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/desktop.h"
#include "platform/program_settings.h"

namespace platform {

namespace {
constexpr const char* kInBrowserKey = "help/manualInBrowser";

bool InResources(const QString& path) {
    return path.startsWith(QLatin1Char(':'));
}

// Copies every file of the resource folder `from` into `to`, replacing older copies.
bool CopyResourceFolder(const QString& from, const QString& to) {
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // file begins with from, so the rest, with its leading slash, is the path below that
        // folder.
        const QString target = to + file.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path())) return false;
        // QFile::copy does not overwrite, so an older copy has to go first.
        QFile::remove(target);
        if (!QFile::copy(file, target)) return false;
        QFile::setPermissions(
            target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}
}  // namespace

bool ManualExists(const Desktop& desktop) {
    return QFileInfo(desktop.Manual()).isFile();
}

QUrl ManualUrl(const Desktop& desktop, int context) {
    const QString path = desktop.Manual();
    QUrl url = InResources(path) ? QUrl(QStringLiteral("qrc") + path)
                                 : QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (context != 0) url.setFragment(QString::number(context));
    return url;
}

QUrl ManualContentsUrl(const Desktop& desktop) {
    QUrl url = ManualUrl(desktop, 0);
    url.setFragment(QStringLiteral("contents"));
    return url;
}

bool ManualInBrowser() {
    return ProgramSettings().value(QLatin1String(kInBrowserKey), false).toBool();
}

void SetManualInBrowser(bool inBrowser) {
    ProgramSettings().setValue(QLatin1String(kInBrowserKey), inBrowser);
}

QUrl ManualUrlOnDisk(const QUrl& url) {
    if (url.scheme() != QLatin1String("qrc")) return url;
    const QString folder = QFileInfo(QLatin1Char(':') + url.path()).path();
    const QString cache =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/manual");
    if (!CopyResourceFolder(folder, cache)) return {};
    // The folder's length counts the ':' that url.path() lacks, hence the - 1: for
    // "/manual/a.html" the folder ":/manual" has 8 characters, and mid(7) leaves "/a.html".
    QUrl onDisk = QUrl::fromLocalFile(cache + url.path().mid(folder.size() - 1));
    onDisk.setFragment(url.fragment());
    return onDisk;
}

}  // namespace platform
