#pragma once
// Regional settings of the desktop: number separators and date and time formats, read
// once from QLocale::system(). A test may put others in force for its scope.

#include <QLocale>
#include <QString>
#include <string>

namespace platform {

struct RegionalSettings {
    QString DecimalSeparator;   // "." or ","
    QString ThousandSeparator;  // "," "." " " or empty
    QString ShortDateFormat;    // QDateTime format text, such as "dd/MM/yyyy"
    QString LongTimeFormat;     // such as "HH:mm:ss"
};

// The settings of a locale.
RegionalSettings RegionalFrom(const QLocale& locale);
// The settings in use: those of the system locale unless a RegionalInForce lives.
const RegionalSettings& Regional();
// The separators of the settings in use in UTF-8, for number texts; the decimal one is "."
// when the settings give none.
const std::string& DecimalSeparatorUtf8();
const std::string& ThousandSeparatorUtf8();

// Settings with their separators in UTF-8.
struct RegionalInUse {
    explicit RegionalInUse(const RegionalSettings& settings);
    RegionalSettings Settings;
    std::string Decimal;
    std::string Thousand;
};

// While it lives, settings are the ones in use; those before come back when it goes.
class RegionalInForce {
public:
    explicit RegionalInForce(const RegionalSettings& settings);
    ~RegionalInForce();
    RegionalInForce(const RegionalInForce&) = delete;
    RegionalInForce& operator=(const RegionalInForce&) = delete;

private:
    const RegionalInUse inUse_;
    const RegionalInUse* const before_;
};

}  // namespace platform
