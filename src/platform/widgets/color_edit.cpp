#include "platform/widgets/color_edit.h"

namespace platform {

ColorEdit::ColorEdit(const QColor& color, QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::ArrowCursor);
    setContextMenuPolicy(Qt::NoContextMenu);
    SetColor(color);
}

QColor ColorEdit::Color() const {
    return palette().color(QPalette::Base);
}

void ColorEdit::SetColor(const QColor& color) {
    QPalette p = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, color);
    setPalette(p);
}

void ColorEdit::mouseDoubleClickEvent(QMouseEvent*) {
    emit DoubleClicked();
}

void ColorEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit Entered();
}

}  // namespace platform
