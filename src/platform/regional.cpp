#include "platform/regional.h"

namespace platform {

namespace {

// The desktop's long time format names no time zone; Qt's long format adds one ("t").
QString WithoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        // Quoted text is literal and keeps its t: "HH:mm:ss t" becomes "HH:mm:ss", while "HH 'at'
        // mm" stays as it is.
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted || c != QLatin1Char('t')) out += c;
    }
    return out.trimmed();
}

}  // namespace

RegionalSettings RegionalFrom(const QLocale& locale) {
    return {locale.decimalPoint(), locale.groupSeparator(), locale.dateFormat(QLocale::ShortFormat),
            WithoutTimeZone(locale.timeFormat(QLocale::LongFormat))};
}

RegionalSettings SystemRegional() {
    return RegionalFrom(QLocale::system());
}

}  // namespace platform
