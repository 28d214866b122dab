/*
 * Works out the three per-user menu folders, then creates them and checks that they can be
 * written.
 */
#include "setup/menu_folders.h"

#include <QDir>
#include <QFileInfo>

namespace setup {

namespace {

// A relative path in one of the variables is invalid and ignored.
QString BaseFolder(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    // An unset variable reads as an empty string, which is not absolute, so it takes the fallback
    // under the home folder too.
    return QDir::isAbsolutePath(value) ? value : QDir::homePath() + fallback;
}

bool Writable(const QString& folder) {
    // mkpath also succeeds for a folder that exists already, so write access is checked
    // separately.
    if (!QDir().mkpath(folder)) return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

}  // namespace

MenuFolders UserMenuFolders() {
    const QString data = BaseFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    const QString config = BaseFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"));
    return {data + QStringLiteral("/desktop-directories"), data + QStringLiteral("/applications"),
            config + QStringLiteral("/menus/applications-merged")};
}

bool PrepareMenuFolders(const MenuFolders& folders) {
    return Writable(folders.Directories) && Writable(folders.Applications) &&
           Writable(folders.Menus);
}

}  // namespace setup
