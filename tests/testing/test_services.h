#pragma once
// The services a test hands to what it tests, owned by the test: the desktop's regional
// settings, as a program reads them at its start, unless the test sets others.

#include "platform/regional.h"
#include "platform/services.h"

namespace testing_support {

struct TestServices {
    platform::RegionalSettings Regional = platform::SystemRegional();

    platform::Services Get() const { return {Regional}; }
};

// Settings with these separators and day-first dates.
inline platform::RegionalSettings RegionalWith(const char* thousand, const char* decimal) {
    return {QString::fromUtf8(decimal), QString::fromUtf8(thousand), QStringLiteral("dd/MM/yyyy"),
            QStringLiteral("HH:mm:ss")};
}

}  // namespace testing_support
