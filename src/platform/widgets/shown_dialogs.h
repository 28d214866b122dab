#pragma once
// The window program's dialogs: the system's, shown to the user. Each dialog wrapper keeps
// the system's properties as plain members, and provides Show(parent) (the Qt dialog) and
// Accept(value) (stores the answer).

#include <QGuiApplication>

#include "platform/dialogs.h"

namespace platform {

class Desktop;
class MessageResponder;

template <class Value>
struct DialogAnswer {
    bool Confirmed = false;
    Value Result{};
};

// Nobody can answer a dialog on the offscreen platform (batch runs and tests).
inline bool CanShowDialogs() {
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// The system's dialogs, their Help buttons opening the help on desktop; on the offscreen
// platform each is cancelled unseen.
class ShownDialogs final : public Dialogs {
public:
    // desktop and boxes (where the help tells what it could not do) outlive the dialogs.
    ShownDialogs(Desktop& desktop, MessageResponder& boxes) : desktop_(desktop), boxes_(boxes) {}

    bool Answer(ColorDialog& dialog, QWidget* parent) override;
    bool Answer(FontDialog& dialog, QWidget* parent) override;
    bool Answer(OpenDialog& dialog, QWidget* parent) override;
    bool Answer(SaveDialog& dialog, QWidget* parent) override;
    bool Answer(PrinterSetupDialog& dialog, QWidget* parent) override;

private:
    template <class Dialog>
    bool Show(Dialog& dialog, QWidget* parent) {
        if (!CanShowDialogs()) return false;
        const auto answer = dialog.Show(parent, desktop_, boxes_);
        if (answer.Confirmed) dialog.Accept(answer.Result);
        return answer.Confirmed;
    }

    Desktop& desktop_;
    MessageResponder& boxes_;
};

}  // namespace platform
