#pragma once
// Regional settings of the desktop: number separators and date and time formats, read
// once from QLocale::system(). Tests may install other settings.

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
// The settings in use: those of the system locale unless others were installed.
const RegionalSettings& Regional();
// Installs settings in place of the system's (tests); nullptr returns to the system's.
void SetRegional(const RegionalSettings* settings);

}  // namespace platform
