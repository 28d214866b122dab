#pragma once
// Installs number separators for the length of a test.

#include "platform/regional.h"

namespace view_test {

class RegionalScope {
public:
    RegionalScope(const char* thousand, const char* decimal)
        : inForce_({QString::fromUtf8(decimal), QString::fromUtf8(thousand),
                    QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm:ss")}) {}

private:
    const platform::RegionalInForce inForce_;
};

}  // namespace view_test
