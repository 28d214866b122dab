#pragma once
// What the dialog wrappers share: Execute(), and a test hook that answers dialogs from a
// script instead of showing them. Each wrapper keeps the system's properties as plain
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

template <class Dialog, class Value>
class ScriptedDialog {
public:
    // Shows the dialog, or takes the next scripted answer; without a script the offscreen
    // platform answers Cancel. True when confirmed: the value is then stored in the dialog.
    bool Execute(QWidget* parent = nullptr) {
        auto& self = static_cast<Dialog&>(*this);
        DialogAnswer<Value> answer;
        if (!Script().empty()) {
            answer = std::move(Script().front());
            Script().pop_front();
            Answered().push_back(self);
        } else if (!CanShowDialogs()) {
            Answered().push_back(self);
        } else {
            answer = self.Show(parent);
        }
        if (answer.Confirmed) self.Accept(answer.Result);
        return answer.Confirmed;
    }

    // Tests: the next dialogs of this kind are answered in this order.
    static void ScriptConfirm(Value value) { Script().push_back({true, std::move(value)}); }
    static void ScriptCancel() { Script().push_back({}); }
    static void ResetScript() {
        Script().clear();
        Answered().clear();
    }
    // The dialogs answered without being shown, with their properties at that moment.
    static std::vector<Dialog>& Answered() {
        static std::vector<Dialog> answered;
        return answered;
    }

private:
    static std::deque<DialogAnswer<Value>>& Script() {
        static std::deque<DialogAnswer<Value>> script;
        return script;
    }
};

}  // namespace platform
