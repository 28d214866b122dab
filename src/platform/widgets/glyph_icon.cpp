#include "platform/widgets/glyph_icon.h"

#include <QApplication>

namespace platform {

QIcon GlyphIcon(const char* themeName, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QLatin1String(themeName),
                            QApplication::style()->standardIcon(fallback));
}

}  // namespace platform
