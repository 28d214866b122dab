/*
 * Plays the program manager by turning its commands into desktop menu files. Open must come first,
 * since it fills folders_, from which the handlers build their paths. Execute parses the text,
 * finds a handler for each command and then runs them in order. group_ links the handlers:
 * CreateGroup and ShowGroup set it, and AddItem writes its launcher and menu file under it.
 */
#include "setup/progman_service.h"

#include <QFileInfo>
#include <QSaveFile>

#include "setup/desktop_entry.h"
#include "setup/progman_commands.h"

namespace setup {

namespace {

// ASCII letters, digits and underscores stay and the rest become underscores, so "My Tools/2"
// gives My_Tools_2 and cannot add a folder to a path.
QString FileId(const QString& name) {
    QString id = name;
    for (QChar& c : id) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    return id;
}

QString GroupId(const QString& group) {
    return QStringLiteral("progman-") + FileId(group);
}

bool WriteWhole(const QString& path, const QByteArray& contents) {
    // QSaveFile replaces the target on commit, so a failed or short write leaves an existing file
    // as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() &&
           file.commit();
}

bool IsShowCommand(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 1 && n <= 8;
}

}  // namespace

bool ProgmanService::Open() {
    folders_ = UserMenuFolders();
    // A new link starts with no current group, so AddItem fails until a group is created or shown.
    group_.clear();
    return PrepareMenuFolders(folders_);
}

bool ProgmanService::Execute(const QString& commands) {
    const auto parsed = ParseProgmanCommands(commands);
    if (!parsed) return false;
    using Handler = bool (ProgmanService::*)(const QStringList&);
    // Names are all resolved before anything runs, so an unknown command stops the batch with
    // nothing written. A handler that fails later does not undo the earlier ones.
    std::vector<std::pair<Handler, QStringList>> work;
    for (const ProgmanCommand& command : *parsed) {
        const QString name = command.Name.toLower();
        Handler handler = name == QLatin1String("creategroup") ? &ProgmanService::CreateGroup
                          : name == QLatin1String("showgroup") ? &ProgmanService::ShowGroup
                          : name == QLatin1String("additem")   ? &ProgmanService::AddItem
                                                               : nullptr;
        if (!handler) return false;
        work.emplace_back(handler, command.Args);
    }
    for (const auto& [handler, args] : work) {
        if (!(this->*handler)(args)) return false;
    }
    return true;
}

QString ProgmanService::DirectoryFileOf(const QString& group) const {
    return folders_.Directories + QLatin1Char('/') + GroupId(group) + QStringLiteral(".directory");
}

bool ProgmanService::CreateGroup(const QStringList& args) {
    if (args.isEmpty() || args.size() > 2 || args[0].isEmpty()) return false;
    if (!WriteWhole(DirectoryFileOf(args[0]), DirectoryEntryFile(args[0]))) return false;
    group_ = args[0];
    return true;
}

bool ProgmanService::ShowGroup(const QStringList& args) {
    if (args.size() != 2 || !IsShowCommand(args[1]) || !QFileInfo::exists(DirectoryFileOf(args[0])))
        return false;
    group_ = args[0];
    return true;
}

bool ProgmanService::AddItem(const QStringList& args) {
    if (args.isEmpty() || args.size() > 2 || args[0].isEmpty() || group_.isEmpty()) return false;
    const QString& program = args[0];
    // Without a title the file name of the program serves; a path ending in a slash has none and
    // is rejected.
    const QString title =
        args.size() == 2 && !args[1].isEmpty() ? args[1] : QFileInfo(program).fileName();
    if (title.isEmpty()) return false;
    const QString id = GroupId(group_) + QLatin1Char('-') + FileId(title);
    const QString desktopFile = id + QStringLiteral(".desktop");
    // The launcher goes first because the menu file refers to it by name; if it fails, the menu
    // file is not written.
    return WriteWhole(folders_.Applications + QLatin1Char('/') + desktopFile,
                      LauncherFile(title, program)) &&
           WriteWhole(folders_.Menus + QLatin1Char('/') + id + QStringLiteral(".menu"),
                      MergedMenuFile(GroupId(group_), QFileInfo(DirectoryFileOf(group_)).fileName(),
                                     desktopFile));
}

}  // namespace setup
