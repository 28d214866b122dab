/*
 * Passes the five kinds of dialog to the Show template, which returns false at once on the
 * offscreen platform. The wrappers' full types are included here because the template calls Show
 * and Accept on them.
 */
#include "platform/widgets/shown_dialogs.h"

#include "platform/widgets/color_dialog.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/font_dialog.h"
#include "platform/widgets/printer_setup_dialog.h"

namespace platform {

bool ShownDialogs::Answer(ColorDialog& dialog, QWidget* parent) {
    return Show(dialog, parent);
}

bool ShownDialogs::Answer(FontDialog& dialog, QWidget* parent) {
    return Show(dialog, parent);
}

bool ShownDialogs::Answer(OpenDialog& dialog, QWidget* parent) {
    return Show(dialog, parent);
}

bool ShownDialogs::Answer(SaveDialog& dialog, QWidget* parent) {
    return Show(dialog, parent);
}

bool ShownDialogs::Answer(PrinterSetupDialog& dialog, QWidget* parent) {
    return Show(dialog, parent);
}

}  // namespace platform
