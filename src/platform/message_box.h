#pragma once
// Modal message boxes. Every box the program shows goes through MessageDlg, so that the
// desktop, batch runs and tests can each answer them their own way.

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

// Shows a box through the installed responder and returns the button pressed.
MsgAnswer MessageDlg(const QString& text, MsgKind kind, MsgButtons buttons, int helpContext = 0);

// Installs the responder used by MessageDlg (not owned); nullptr restores the batch one.
// Returns the one installed before (nullptr: the batch one).
MessageResponder* SetMessageResponder(MessageResponder* responder);

// While it lives, the boxes asked for are kept instead of shown (answered OK, or No for a
// question), so that the routine that asked can say in one box of its own what went wrong;
// the responder before it is installed again when it goes.
class HeldMessages : public MessageResponder {
public:
    HeldMessages() : before_(SetMessageResponder(this)) {}
    ~HeldMessages() override { SetMessageResponder(before_); }
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    MsgAnswer Answer(const MessageBoxCall& call) override;
    const std::vector<MessageBoxCall>& Calls() const { return calls_; }

private:
    MessageResponder* const before_;
    std::vector<MessageBoxCall> calls_;
};

// "Warning", "Error", "Information" or "Confirmation".
QString KindName(MsgKind kind);

// Batch runs: writes each box as one line "Kind: text" to standard error (line breaks
// become spaces) and answers at once, OK or No. Remembers whether a warning or an error
// was shown, for the exit status.
class BatchResponder : public MessageResponder {
public:
    MsgAnswer Answer(const MessageBoxCall& call) override;
    bool WarningOrErrorShown() const { return warningOrError_; }

private:
    bool warningOrError_ = false;
};

BatchResponder& DefaultBatchResponder();

}  // namespace platform
