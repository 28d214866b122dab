#pragma once
// The program's group and item in the program manager.

#include <QString>
#include <QStringList>

#include "platform/message_box.h"

namespace setup {

class DdeClientConv;

// The three commands, one a line: the "Quillmere" group, shown, with an item that starts
// program. A path that the command syntax cannot hold plainly is sent quoted.
QStringList ProgmanIconCommands(const QString& program);

// Sends the commands for the running program over conversation and says how it went in a
// message box; iconCreated is set on success only.
void CreateProgmanIcon(platform::MessageResponder& boxes, DdeClientConv& conversation,
                       bool& iconCreated);

}  // namespace setup
