/*
 * Carries a field's colour into a ColorDialog as its preset and a confirmed one back, leaving the
 * asking itself to Dialogs.
 */
#include "platform/widgets/color_choice.h"

#include "platform/help_contexts.h"
#include "platform/widgets/color_dialog.h"
#include "platform/widgets/color_edit.h"

namespace platform {

void ChooseFieldColor(Dialogs& dialogs, ColorEdit& field, QWidget* parent) {
    ColorDialog dialog;
    dialog.Color = field.Color();
    dialog.ShowHelpButton = true;
    dialog.HelpContext = help::kColorDialog;
    if (dialogs.Answer(dialog, parent)) field.SetColor(dialog.Color);
}

}  // namespace platform
