#include "setup/auto_link.h"

#include <QString>

#include "platform/help_contexts.h"
#include "platform/message_box.h"

namespace setup {

void ShowAutoLinkMessage(int windowsMinorVersion) {
    if (windowsMinorVersion < 95) {
        platform::MessageDlg(QStringLiteral("Windows 95 is required to link to Windows Explorer."),
                             platform::MsgKind::Information, platform::MsgButtons::Ok);
        return;
    }
    platform::MessageDlg(
        QStringLiteral("Only the Windows 95 version of Quillmere can link to Explorer "
                       "automatically. It is possible to set up this Windows 3.1 version to do "
                       "this manually (click on Help for details)."),
        platform::MsgKind::Information, platform::MsgButtons::OkHelp,
        platform::help::kExplorerLink);
}

}  // namespace setup
