/*
 * Keeps a colour as the background of a read-only line edit: the palette is its only store, which
 * SetColor writes and Color reads back.
 */
#include "platform/widgets/color_edit.h"

#include <QKeyEvent>

namespace platform {

ColorEdit::ColorEdit(const QColor& color, QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    setContextMenuPolicy(Qt::NoContextMenu);
    SetColor(color);
}

QColor ColorEdit::Color() const {
    return palette().color(QPalette::Base);
}

void ColorEdit::SetColor(const QColor& color) {
    QPalette p = palette();
    // Set for all three groups, or the colour shown would change with the window's focus or when
    // the field is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, color);
    setPalette(p);
    setAccessibleDescription(color.name());
}

void ColorEdit::mouseDoubleClickEvent(QMouseEvent*) {
    emit DoubleClicked();
}

void ColorEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit DoubleClicked();
            // Not passed on, the event stays accepted, so Enter does not also press the window's
            // default button.
            return;
        default:
            QLineEdit::keyPressEvent(event);
    }
}

}  // namespace platform
