#pragma once
// The program manager behind the "PROGMAN" conversation, built in: a group becomes a menu
// of the desktop (a directory entry), an item a launcher placed in that menu by a merged
// menu file. Files are named "progman-<group>.directory", "progman-<group>-<item>.desktop"
// and "progman-<group>-<item>.menu", with every character but letters, digits and "_" of
// the names turned to "_".
//
// Commands: CreateGroup(name[,path]) makes the group the current one; ShowGroup(name,n)
// (n from 1 to 8) makes an existing group the current one; AddItem(command[,title]) puts a
// launcher of the program "command" (one path, spaces allowed) into the current group, with
// the title or else the program's file name.

#include <QString>
#include <QStringList>

#include "setup/menu_folders.h"

namespace setup {

class ProgmanService {
public:
    // Starts serving on the user's menu folders, made where missing; false when they cannot
    // be written.
    bool Open();
    // Carries out every command in order. False when the text is malformed or holds an
    // unknown command (nothing is done then), or when a command fails (those before it stay
    // done). Every file is replaced whole or not at all.
    bool Execute(const QString& commands);

private:
    bool CreateGroup(const QStringList& args);
    bool ShowGroup(const QStringList& args);
    bool AddItem(const QStringList& args);
    QString DirectoryFileOf(const QString& group) const;

    MenuFolders folders_;
    QString group_;  // where AddItem puts its launcher; empty before a group is named
};

}  // namespace setup
