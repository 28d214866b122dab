#pragma once
// Where the user's desktop menu lives: $XDG_DATA_HOME (default ~/.local/share) and
// $XDG_CONFIG_HOME (default ~/.config), read afresh on every call.

#include <QString>

namespace setup {

struct MenuFolders {
    QString Directories;   // menu directory entries: <data>/desktop-directories
    QString Applications;  // launchers: <data>/applications
    QString Menus;         // merged menu files: <config>/menus/applications-merged
};

MenuFolders UserMenuFolders();

// Makes every folder that is missing; false when one cannot be made or written.
bool PrepareMenuFolders(const MenuFolders& folders);

}  // namespace setup
