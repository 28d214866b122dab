#include "platform/message_box.h"

#include <cstdio>

#include "platform/name_text.h"
#include "platform/shown_bytes.h"

namespace platform {

namespace {
MessageResponder* installed = nullptr;
}

BatchResponder& DefaultBatchResponder() {
    static BatchResponder batch;
    return batch;
}

MessageResponder* SetMessageResponder(MessageResponder* responder) {
    MessageResponder* const before = installed;
    installed = responder;
    return before;
}

MsgAnswer HeldMessages::Answer(const MessageBoxCall& call) {
    calls_.push_back(call);
    return call.Buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
}

MsgAnswer MessageDlg(const QString& text, MsgKind kind, MsgButtons buttons, int helpContext) {
    MessageResponder* r = installed ? installed : &DefaultBatchResponder();
    return r->Answer({kind, buttons, text, helpContext});
}

QString KindName(MsgKind kind) {
    switch (kind) {
        case MsgKind::Warning:
            return QStringLiteral("Warning");
        case MsgKind::Error:
            return QStringLiteral("Error");
        case MsgKind::Information:
            return QStringLiteral("Information");
        case MsgKind::Confirmation:
            return QStringLiteral("Confirmation");
    }
    return {};
}

MsgAnswer BatchResponder::Answer(const MessageBoxCall& call) {
    if (call.Kind == MsgKind::Warning || call.Kind == MsgKind::Error) warningOrError_ = true;
    QString line = call.Text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // No byte of a name in the message may act on the terminal.
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(KindName(call.Kind)),
                 EscapedMessage(NameBytes(line)).c_str());
    std::fflush(stderr);
    return call.Buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
}

}  // namespace platform
