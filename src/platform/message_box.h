#pragma once
// Modal message boxes. Every box the program shows goes through MessageDlg to the responder
// handed down to the code that shows it (see Services), so that the desktop, batch runs and
// tests can each answer them their own way.

#include <QString>
#include <vector>

namespace platform {

enum class MsgKind { Warning, Error, Information, Confirmation };
enum class MsgButtons { Ok, YesNo, OkHelp };
enum class MsgAnswer { Ok, Yes, No };

struct MessageBoxCall {
    MsgKind Kind;
    MsgButtons Buttons;
    QString Text;
    int HelpContext;  // 0: none
};

class MessageResponder {
public:
    virtual ~MessageResponder() = default;
    virtual MsgAnswer Answer(const MessageBoxCall& call) = 0;
};

// Shows a box through boxes and returns the button pressed.
MsgAnswer MessageDlg(MessageResponder& boxes, const QString& text, MsgKind kind, MsgButtons buttons,
                     int helpContext = 0);

// Keeps the boxes asked of it instead of showing them (answered OK, or No for a question),
// so that the routine that handed it down can say in one box of its own what went wrong.
class HeldMessages : public MessageResponder {
public:
    MsgAnswer Answer(const MessageBoxCall& call) override;
    const std::vector<MessageBoxCall>& Calls() const { return calls_; }

private:
    std::vector<MessageBoxCall> calls_;
};

// Shows every box through shows and also keeps it, in order: what a run showed, which
// decides its exit status.
class ShownMessages : public MessageResponder {
public:
    explicit ShownMessages(MessageResponder& shows) : shows_(shows) {}
    ShownMessages(const ShownMessages&) = delete;
    ShownMessages& operator=(const ShownMessages&) = delete;

    MsgAnswer Answer(const MessageBoxCall& call) override;
    // The boxes shown so far, and those from the first-th on.
    std::size_t Count() const { return calls_.size(); }
    [[nodiscard]] std::vector<MessageBoxCall> Since(std::size_t first) const;

private:
    MessageResponder& shows_;
    std::vector<MessageBoxCall> calls_;
};

// Whether one of calls is a warning or an error.
[[nodiscard]] bool WarningOrErrorAmong(const std::vector<MessageBoxCall>& calls);

// "Warning", "Error", "Information" or "Confirmation".
QString KindName(MsgKind kind);

// Batch runs: writes each box as one line "Kind: text" to standard error (line breaks
// become spaces) and answers at once, OK or No. It keeps nothing: what was shown is kept by
// the run (ShownMessages).
class BatchResponder : public MessageResponder {
public:
    MsgAnswer Answer(const MessageBoxCall& call) override;
};

}  // namespace platform
