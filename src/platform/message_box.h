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

// Shows a box through the responder in force (see ResponderInForce) and returns the button
// pressed; with none in force, as a batch run answers it (BatchResponder).
MsgAnswer MessageDlg(const QString& text, MsgKind kind, MsgButtons buttons, int helpContext = 0);

// While it lives, responder (not owned, outliving it) answers every box; the responder
// before it is in force again when it goes. Scopes nest: the innermost answers.
class ResponderInForce {
public:
    explicit ResponderInForce(MessageResponder& responder);
    ~ResponderInForce();
    ResponderInForce(const ResponderInForce&) = delete;
    ResponderInForce& operator=(const ResponderInForce&) = delete;

    // The responder that was in force before this one (nullptr: none, the batch answer).
    MessageResponder* Before() const { return before_; }

private:
    MessageResponder* const before_;
};

// Answers a box as the responder before the innermost one would (the batch answer when
// there is none): for a responder that adds to what the one before it does.
MsgAnswer AnswerAsBefore(const ResponderInForce& scope, const MessageBoxCall& call);

// While it lives, the boxes asked for are kept instead of shown (answered OK, or No for a
// question), so that the routine that asked can say in one box of its own what went wrong.
class HeldMessages : public MessageResponder {
public:
    HeldMessages() = default;
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    MsgAnswer Answer(const MessageBoxCall& call) override;
    const std::vector<MessageBoxCall>& Calls() const { return calls_; }

private:
    std::vector<MessageBoxCall> calls_;
    ResponderInForce inForce_{*this};
};

// While it lives, every box is shown as before and also kept, in order: what a run showed,
// which decides its exit status.
class ShownMessages : public MessageResponder {
public:
    ShownMessages() = default;
    ShownMessages(const ShownMessages&) = delete;
    ShownMessages& operator=(const ShownMessages&) = delete;

    MsgAnswer Answer(const MessageBoxCall& call) override;
    // Hands over the boxes shown so far and forgets them.
    [[nodiscard]] std::vector<MessageBoxCall> Take() { return std::move(calls_); }

private:
    std::vector<MessageBoxCall> calls_;
    ResponderInForce inForce_{*this};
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
