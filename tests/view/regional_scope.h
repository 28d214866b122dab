/*
 * Gives the platform a pointer to settings held in the object itself, and null when the object
 * ends; earlier settings are not remembered, so scopes do not nest.
 */
#pragma once
// Installs number separators for the length of a test.

#include "platform/regional.h"

namespace view_test {

class RegionalScope {
public:
    RegionalScope(const char* thousand, const char* decimal) {
        settings_.ThousandSeparator = QString::fromUtf8(thousand);
        settings_.DecimalSeparator = QString::fromUtf8(decimal);
        settings_.ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        settings_.LongTimeFormat = QStringLiteral("HH:mm:ss");
        platform::SetRegional(&settings_);
    }
    ~RegionalScope() { platform::SetRegional(nullptr); }
    // A copy's destructor would pass null while the first object is still in use.
    RegionalScope(const RegionalScope&) = delete;
    RegionalScope& operator=(const RegionalScope&) = delete;

private:
    platform::RegionalSettings settings_;
};

}  // namespace view_test
