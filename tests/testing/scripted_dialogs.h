#pragma once
// The dialogs of a test: each kind answered from a script of its own, in order, never
// shown, and the dialogs so answered kept (with their properties at that moment). A dialog
// with no answer left is cancelled (and kept). The test hands it to the windows it makes
// (see TestServices).

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <deque>
#include <utility>
#include <vector>

#include "platform/dialogs.h"
#include "platform/widgets/color_dialog.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/font_dialog.h"
#include "platform/widgets/printer_setup_dialog.h"
#include "platform/widgets/shown_dialogs.h"

namespace testing_support {

template <class Dialog, class Value>
class DialogScript {
public:
    void Confirm(Value value) { answers_.push_back({true, std::move(value)}); }
    void Cancel() { answers_.push_back({}); }
    // Forgets the answers left and the dialogs answered.
    void Reset() {
        answers_.clear();
        Answered.clear();
    }

    std::vector<Dialog> Answered;

    bool Answer(Dialog& dialog) {
        Answered.push_back(dialog);
        if (answers_.empty()) return false;
        const platform::DialogAnswer<Value> answer = std::move(answers_.front());
        answers_.pop_front();
        if (answer.Confirmed) dialog.Accept(answer.Result);
        return answer.Confirmed;
    }

private:
    std::deque<platform::DialogAnswer<Value>> answers_;
};

class ScriptedDialogs final : public platform::Dialogs {
public:
    ScriptedDialogs() = default;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    DialogScript<platform::ColorDialog, QColor> Color;
    DialogScript<platform::FontDialog, QFont> Font;
    DialogScript<platform::OpenDialog, QString> Open;
    DialogScript<platform::SaveDialog, QString> Save;
    DialogScript<platform::PrinterSetupDialog, QPageLayout::Orientation> PrinterSetup;

    bool Answer(platform::ColorDialog& dialog, QWidget*) override { return Color.Answer(dialog); }
    bool Answer(platform::FontDialog& dialog, QWidget*) override { return Font.Answer(dialog); }
    bool Answer(platform::OpenDialog& dialog, QWidget*) override { return Open.Answer(dialog); }
    bool Answer(platform::SaveDialog& dialog, QWidget*) override { return Save.Answer(dialog); }
    bool Answer(platform::PrinterSetupDialog& dialog, QWidget*) override {
        return PrinterSetup.Answer(dialog);
    }
};

}  // namespace testing_support
