#pragma once
// The colour dialog with the system's properties.

#include <QColor>

#include "platform/widgets/scripted_dialog.h"

namespace platform {

class ColorDialog : public ScriptedDialog<ColorDialog, QColor> {
public:
    QColor Color = Qt::black;  // preset before, the chosen colour after a confirmed Execute
    bool ShowHelpButton = false;
    int HelpContext = 0;

    DialogAnswer<QColor> Show(QWidget* parent) const;
    void Accept(const QColor& color) { Color = color; }
};

}  // namespace platform
