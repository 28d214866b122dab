/*
 * Puts the time's own date and clock before a zone suffix made from its offset in seconds.
 */
#include "script_output/iso_time.h"

#include <QString>
#include <cstdlib>

namespace script_output {

std::string IsoTimeWithOffset(const QDateTime& time) {
    const int offset = time.offsetFromUtc();
    // The magnitude is split and the sign added apart: -12600 gives 210 minutes, so "-03:30".
    const int minutes = std::abs(offset) / 60;
    const QString zone = QStringLiteral("%1%2:%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return (time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + zone).toStdString();
}

}  // namespace script_output
