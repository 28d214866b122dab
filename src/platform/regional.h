#pragma once
// Regional settings of the desktop: number separators and date and time formats, read
// from QLocale::system() by each program's main() and handed down (see Services).

#include <QLocale>
#include <QString>

namespace platform {

struct RegionalSettings {
    QString DecimalSeparator;   // "." or ","
    QString ThousandSeparator;  // "," "." " " or empty
    QString ShortDateFormat;    // QDateTime format text, such as "dd/MM/yyyy"
    QString LongTimeFormat;     // such as "HH:mm:ss"
};

// The settings of a locale.
RegionalSettings RegionalFrom(const QLocale& locale);
// The settings of the desktop (the system locale), as each program reads them at its start.
RegionalSettings SystemRegional();

}  // namespace platform
