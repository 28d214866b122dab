/*
 * Shrinks a copy of the font pixel by pixel until the label's text fits its contents box; the
 * description keeps the family and point size of the font passed in.
 */
#include "platform/widgets/font_sample.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

namespace platform {

void ShowFontSample(QLabel& label, const QFont& font) {
    QFont shown = font;
    const QRect room = label.contentsRect();
    constexpr int kSmallest = 6;  // pixels
    // The resolved size, because QFont::pixelSize() is -1 for a font set in points.
    int pixels = QFontInfo(font).pixelSize();
    auto fits = [&] {
        const QFontMetrics metrics(shown);
        return metrics.horizontalAdvance(label.text()) <= room.width() &&
               metrics.height() <= room.height();
    };
    while (!fits() && pixels > kSmallest) shown.setPixelSize(--pixels);
    label.setFont(shown);
    label.setAccessibleDescription(QStringLiteral("%1, %2 pt")
                                       .arg(font.family())
                                       .arg(QFontInfo(font).pointSizeF(), 0, 'g', 3));
}

}  // namespace platform
