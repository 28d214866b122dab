#pragma once
// Who answers the dialogs the program's windows open (the colour, font, open, save and printer
// set-up dialogs): the user, in the system's dialogs (the window program's, widgets/
// shown_dialogs.h), a test's script, or nobody (a run without windows). main() makes the one
// its windows are given; a window opens its dialogs through it and nothing else.

class QWidget;

namespace platform {

class ColorDialog;
class FontDialog;
class OpenDialog;
class SaveDialog;
class PrinterSetupDialog;

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Answers dialog, its properties set before; true when confirmed, the answer then
    // stored in the dialog. parent: the window the dialog belongs to.
    virtual bool Answer(ColorDialog& dialog, QWidget* parent) = 0;
    virtual bool Answer(FontDialog& dialog, QWidget* parent) = 0;
    virtual bool Answer(OpenDialog& dialog, QWidget* parent) = 0;
    virtual bool Answer(SaveDialog& dialog, QWidget* parent) = 0;
    virtual bool Answer(PrinterSetupDialog& dialog, QWidget* parent) = 0;
};

// A run without windows: every dialog is cancelled.
class NoDialogs final : public Dialogs {
public:
    bool Answer(ColorDialog&, QWidget*) override { return false; }
    bool Answer(FontDialog&, QWidget*) override { return false; }
    bool Answer(OpenDialog&, QWidget*) override { return false; }
    bool Answer(SaveDialog&, QWidget*) override { return false; }
    bool Answer(PrinterSetupDialog&, QWidget*) override { return false; }
};

}  // namespace platform
