/*
 * Builds fonts from face names and pixel sizes, replacing three face names on the way.
 */
#include "platform/widgets/system_font.h"

namespace platform {

QString InstalledFace(const QString& systemFace) {
    // Case does not matter: "ARIAL" is replaced too, while a name not listed comes back unchanged.
    for (const char* name : {"MS Sans Serif", "System", "Arial"})
        if (systemFace.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Liberation Sans");
    return systemFace;
}

QFont SystemFont(const QString& face, int pixelHeight, bool bold, bool italic, bool underline) {
    QFont font(InstalledFace(face));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

}  // namespace platform
