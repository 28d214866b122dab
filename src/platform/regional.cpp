#include "platform/regional.h"

namespace platform {

namespace {

// The settings of the innermost RegionalInForce; nullptr: the system's.
const RegionalInUse* inForce = nullptr;

// The desktop's long time format names no time zone; Qt's long format adds one ("t").
QString WithoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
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

namespace {
// The settings in use; the system's are read at the first ask and never change.
const RegionalInUse& InUse() {
    static const RegionalInUse system(RegionalFrom(QLocale::system()));
    return inForce ? *inForce : system;
}
}  // namespace

RegionalInUse::RegionalInUse(const RegionalSettings& settings)
    : Settings(settings),
      Decimal(settings.DecimalSeparator.isEmpty() ? std::string(".")
                                                  : settings.DecimalSeparator.toStdString()),
      Thousand(settings.ThousandSeparator.toStdString()) {}

const RegionalSettings& Regional() {
    return InUse().Settings;
}

const std::string& DecimalSeparatorUtf8() {
    return InUse().Decimal;
}

const std::string& ThousandSeparatorUtf8() {
    return InUse().Thousand;
}

RegionalInForce::RegionalInForce(const RegionalSettings& settings)
    : inUse_(settings), before_(inForce) {
    inForce = &inUse_;
}

RegionalInForce::~RegionalInForce() {
    inForce = before_;
}

}  // namespace platform
