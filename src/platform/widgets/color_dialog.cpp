/*
 * Runs Qt's colour dialog modally from the preset colour and returns the choice; Show is const,
 * and storing the choice is left to Accept.
 */
#include "platform/widgets/color_dialog.h"

#include <QColorDialog>

#include "platform/widgets/help_context.h"

namespace platform {

DialogAnswer<QColor> ColorDialog::Show(QWidget* parent, Desktop& desktop,
                                       MessageResponder& boxes) const {
    QColorDialog dialog(Color, parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (ShowHelpButton) AddHelpButton(dialog, desktop, boxes, HelpContext);
    if (dialog.exec() != QDialog::Accepted) return {};
    return {true, dialog.selectedColor()};
}

}  // namespace platform
