/*
 * Shows one of two fixed message boxes, picked by the minor version passed in, and changes no
 * setting.
 */
#include "setup/auto_link.h"

#include <QString>

#include "platform/help_contexts.h"
#include "platform/message_box.h"

namespace setup {

void ShowAutoLinkMessage(platform::MessageResponder& boxes, int windowsMinorVersion) {
    // The bound is exclusive: 94 gets the short text with Ok alone, 95 falls through to the long
    // one with Help.
    if (windowsMinorVersion < 95) {
        platform::MessageDlg(boxes,
                             QStringLiteral("A desktop file manager is required for this link."),
                             platform::MsgKind::Information, platform::MsgButtons::Ok);
        return;
    }
    platform::MessageDlg(
        boxes,
        QStringLiteral("Quillmere cannot link itself to the file manager automatically. You "
                       "can set this up by hand (click on Help for details)."),
        platform::MsgKind::Information, platform::MsgButtons::OkHelp,
        platform::help::kExplorerLink);
}

}  // namespace setup
