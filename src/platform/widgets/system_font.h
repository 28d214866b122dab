#pragma once
// Fonts as the system names them. "MS Sans Serif", "System" and "Arial" map to Liberation
// Sans (metric-compatible with Arial); heights are pixel heights.

#include <QFont>
#include <QString>

namespace platform {

// The installed face that stands in for a face name of the system.
QString InstalledFace(const QString& systemFace);
QFont SystemFont(const QString& face, int pixelHeight, bool bold = false, bool italic = false,
                 bool underline = false);

}  // namespace platform
