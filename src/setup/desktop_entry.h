#pragma once
// The freedesktop files that stand for a program group and its items: a menu directory
// entry (.directory), an application launcher (.desktop) and a merged menu file (.menu).

#include <QByteArray>
#include <QString>

namespace setup {

// program as one argument of an Exec key, quoted when it holds a reserved character,
// with the escapes of a string value applied.
QString DesktopExecArgument(const QString& program);
// The text of a string value: backslash, newline, tab, carriage return and a leading space
// escaped.
QString DesktopStringValue(const QString& text);

QByteArray DirectoryEntryFile(const QString& name);
QByteArray LauncherFile(const QString& name, const QString& program);
// A menu file that merges into the applications menu a submenu named menuName, with the
// directory entry directoryFile, holding the launcher desktopFile (file names, no folder).
QByteArray MergedMenuFile(const QString& menuName, const QString& directoryFile,
                          const QString& desktopFile);

}  // namespace setup
