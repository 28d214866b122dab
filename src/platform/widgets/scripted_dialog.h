#pragma once
// What the dialog wrappers share: Execute(), and the script by which a test answers dialogs
// instead of showing them. Each wrapper keeps the system's properties as plain
// members, provides Show(parent) (the Qt dialog) and Accept(value) (stores the answer).

#include <QGuiApplication>
#include <deque>
#include <utility>
#include <vector>

class QWidget;

namespace platform {

template <class Value>
struct DialogAnswer {
    bool Confirmed = false;
    Value Result{};
};

// Nobody can answer a dialog on the offscreen platform (batch runs and tests).
inline bool CanShowDialogs() {
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// The answers a test gives to the dialogs of one kind, in order, while it lives, and the
// dialogs answered without being shown (with their properties at that moment). Scripts
// nest: the innermost answers.
template <class Dialog, class Value>
class DialogScript {
public:
    DialogScript() : before_(inForce_) { inForce_ = this; }
    ~DialogScript() { inForce_ = before_; }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void Confirm(Value value) { answers_.push_back({true, std::move(value)}); }
    void Cancel() { answers_.push_back({}); }
    // Forgets the answers left and the dialogs answered.
    void Reset() {
        answers_.clear();
        Answered.clear();
    }

    std::vector<Dialog> Answered;

    // The script in force for this kind of dialog; nullptr when none.
    static DialogScript* InForce() { return inForce_; }
    bool HasAnswer() const { return !answers_.empty(); }
    DialogAnswer<Value> TakeAnswer() {
        DialogAnswer<Value> answer = std::move(answers_.front());
        answers_.pop_front();
        return answer;
    }

private:
    std::deque<DialogAnswer<Value>> answers_;
    DialogScript* const before_;
    static inline DialogScript* inForce_ = nullptr;  // set and restored by scripts alone
};

template <class Dialog, class Value>
class ScriptedDialog {
public:
    // What a test answers this kind of dialog with (see DialogScript).
    using Script = DialogScript<Dialog, Value>;

    // Shows the dialog, or takes the next answer of the script in force; without one the
    // offscreen platform answers Cancel. True when confirmed: the value is then stored in
    // the dialog.
    bool Execute(QWidget* parent = nullptr) {
        auto& self = static_cast<Dialog&>(*this);
        Script* const script = Script::InForce();
        DialogAnswer<Value> answer;
        if (script && script->HasAnswer()) {
            answer = script->TakeAnswer();
            script->Answered.push_back(self);
        } else if (!CanShowDialogs()) {
            if (script) script->Answered.push_back(self);
        } else {
            answer = self.Show(parent);
        }
        if (answer.Confirmed) self.Accept(answer.Result);
        return answer.Confirmed;
    }
};

}  // namespace platform
