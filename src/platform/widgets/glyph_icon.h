#pragma once
// Button glyphs: the desktop's icon theme, with Qt's standard icons where the theme has none,
// sharp at any device pixel ratio.

#include <QIcon>
#include <QStyle>

namespace platform {

QIcon GlyphIcon(const char* themeName, QStyle::StandardPixmap fallback);

}  // namespace platform
