#pragma once
// The font dialog with the system's properties. Fonts here are always pixel-sized (as the
// system's font heights are); the size limits are in points, as the dialog shows them.

#include <QFont>

#include "platform/widgets/shown_dialogs.h"
#include "platform/widgets/system_font.h"

namespace platform {

class FontDialog {
public:
    QFont Font = SystemFont(QStringLiteral("MS Sans Serif"), 11);  // preset before, chosen after
    int MinFontSize = 0;                                           // points; 0: no limit
    int MaxFontSize = 0;
    bool ShowHelpButton = false;
    int HelpContext = 0;

    DialogAnswer<QFont> Show(QWidget* parent, Desktop& desktop, MessageResponder& boxes) const;
    // Stores the font pixel-sized, its size brought within the limits.
    void Accept(const QFont& font);
};

// The dialog that chooses a font of the results list (the directory font, the print font):
// 4 to 30 points, with a Help button.
FontDialog ListFontDialog();

}  // namespace platform
