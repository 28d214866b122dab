#include "platform/message_box.h"

#include <cstdio>

#include "platform/name_text.h"
#include "platform/shown_bytes.h"

namespace platform {

namespace {
// The innermost responder in force; set and restored by ResponderInForce alone.
MessageResponder* inForce = nullptr;

MsgAnswer AnswerBy(MessageResponder* responder, const MessageBoxCall& call) {
    if (responder) return responder->Answer(call);
    return BatchResponder().Answer(call);
}
}  // namespace

ResponderInForce::ResponderInForce(MessageResponder& responder) : before_(inForce) {
    inForce = &responder;
}

ResponderInForce::~ResponderInForce() {
    inForce = before_;
}

MsgAnswer AnswerAsBefore(const ResponderInForce& scope, const MessageBoxCall& call) {
    return AnswerBy(scope.Before(), call);
}

MsgAnswer HeldMessages::Answer(const MessageBoxCall& call) {
    calls_.push_back(call);
    return call.Buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
}

MsgAnswer ShownMessages::Answer(const MessageBoxCall& call) {
    calls_.push_back(call);
    return AnswerAsBefore(inForce_, call);
}

bool WarningOrErrorAmong(const std::vector<MessageBoxCall>& calls) {
    for (const MessageBoxCall& c : calls)
        if (c.Kind == MsgKind::Warning || c.Kind == MsgKind::Error) return true;
    return false;
}

MsgAnswer MessageDlg(const QString& text, MsgKind kind, MsgButtons buttons, int helpContext) {
    return AnswerBy(inForce, {kind, buttons, text, helpContext});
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
