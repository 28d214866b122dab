/*
 * Builds regional settings from a QLocale and hands out the installed set while there is one,
 * otherwise the system's, which is read at the first call of Regional and then kept.
 */
#include "platform/regional.h"

#include <optional>

namespace platform {

namespace {

std::optional<RegionalSettings> installed;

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

const RegionalSettings& Regional() {
    static const RegionalSettings system = RegionalFrom(QLocale::system());
    return installed ? *installed : system;
}

void SetRegional(const RegionalSettings* settings) {
    if (settings) {
        // A copy is kept, so the caller's object may go away afterwards.
        installed = *settings;
    } else {
        installed.reset();
    }
}

}  // namespace platform
