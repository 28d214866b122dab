/*
 * Sends a fixed batch of three commands over a freshly opened link and reports the result.
 * CreateProgmanIcon points the conversation at the program manager, opens it, executes the batch
 * and closes it again, with one message box on each path.
 */
#include "setup/progman_icon.h"

#include "platform/message_box.h"
#include "platform/program_file.h"
#include "setup/dde_client_conv.h"
#include "setup/progman_commands.h"

namespace setup {

QStringList ProgmanIconCommands(const QString& program) {
    // Order matters: ShowGroup needs the group's file to exist, and AddItem puts the item in the
    // group made current before it.
    return {
        QStringLiteral("[CreateGroup(\"Quillmere\")]"),
        QStringLiteral("[ShowGroup(\"Quillmere\",1)]"),
        QStringLiteral("[AddItem(") + ProgmanArgument(program) + QStringLiteral(",Quillmere)]")};
}

void CreateProgmanIcon(platform::MessageResponder& boxes, DdeClientConv& conversation,
                       bool& iconCreated) {
    const QString error = QStringLiteral("An error occurred attempting to create a menu entry.");
    const QStringList commands = ProgmanIconCommands(platform::ProgramFile());
    conversation.ServiceApplication = QStringLiteral("PROGMAN.EXE");
    conversation.SetLink(QStringLiteral("PROGMAN"), QStringLiteral("PROGMAN"));
    if (!conversation.OpenLink()) {
        platform::MessageDlg(boxes, error, platform::MsgKind::Error, platform::MsgButtons::Ok);
        return;
    }
    if (!conversation.ExecuteMacroLines(commands)) {
        platform::MessageDlg(boxes, error, platform::MsgKind::Error, platform::MsgButtons::Ok);
        conversation.CloseLink();
        return;
    }
    conversation.CloseLink();
    // Reached when the whole batch has succeeded; both error paths return earlier and leave the
    // caller's flag as it was.
    iconCreated = true;
    platform::MessageDlg(boxes, QStringLiteral("Menu entry has been created successfully."),
                         platform::MsgKind::Information, platform::MsgButtons::Ok);
}

}  // namespace setup
