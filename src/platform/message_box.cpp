/*
 * Passes each message box to a responder as one MessageBoxCall and returns its answer. The
 * responders differ in what they do with the call: hold it, show it through another responder and
 * keep it, or print it. The kept calls can then be searched for warnings and errors.
 */
#include "platform/message_box.h"

#include <cstdio>

#include "platform/name_text.h"
#include "platform/shown_bytes.h"

namespace platform {

MsgAnswer HeldMessages::Answer(const MessageBoxCall& call) {
    calls_.push_back(call);
    return call.Buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
}

MsgAnswer ShownMessages::Answer(const MessageBoxCall& call) {
    // Kept before it is shown, so Count() already includes a box that is still open.
    calls_.push_back(call);
    return shows_.Answer(call);
}

std::vector<MessageBoxCall> ShownMessages::Since(std::size_t first) const {
    // When nothing was added since first was taken from Count(), first equals the size and the
    // result is empty; a larger first would put the iterator past the end.
    if (first >= calls_.size()) return {};
    return {calls_.begin() + static_cast<std::ptrdiff_t>(first), calls_.end()};
}

bool WarningOrErrorAmong(const std::vector<MessageBoxCall>& calls) {
    for (const MessageBoxCall& c : calls)
        if (c.Kind == MsgKind::Warning || c.Kind == MsgKind::Error) return true;
    return false;
}

MsgAnswer MessageDlg(MessageResponder& boxes, const QString& text, MsgKind kind, MsgButtons buttons,
                     int helpContext) {
    return boxes.Answer({kind, buttons, text, helpContext});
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
    // The pair goes first, so that it becomes one space and not two.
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
