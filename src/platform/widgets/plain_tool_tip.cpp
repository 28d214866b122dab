/*
 * Escapes a tooltip only where Qt would read it as HTML; the description stays unescaped.
 */
#include "platform/widgets/plain_tool_tip.h"

#include <QTextDocument>

namespace platform {

void SetPlainToolTip(QWidget& widget, const QString& text) {
    widget.setToolTip(Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text);
    widget.setAccessibleDescription(text);
}

}  // namespace platform
