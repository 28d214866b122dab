#pragma once
// The colour dialog with the system's properties.

#include <QColor>

#include "platform/widgets/shown_dialogs.h"

namespace platform {

class ColorDialog {
public:
    QColor Color = Qt::black;  // preset before, the chosen colour after a confirmed answer
    bool ShowHelpButton = false;
    int HelpContext = 0;

    DialogAnswer<QColor> Show(QWidget* parent, Desktop& desktop, MessageResponder& boxes) const;
    void Accept(const QColor& color) { Color = color; }
};

}  // namespace platform
