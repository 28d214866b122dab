#pragma once
// Regional settings with the number separators a test gives, and what is made of them.

#include "../testing/test_services.h"
#include "view/text/number_text.h"

namespace view_test {

class TestRegional {
public:
    TestRegional(const char* thousand, const char* decimal)
        : settings_(testing_support::RegionalWith(thousand, decimal)) {}

    const platform::RegionalSettings& Settings() const { return settings_; }
    view::NumberSeparators Separators() const { return view::SeparatorsOf(settings_); }
    platform::Services Services() const { return {settings_}; }

private:
    const platform::RegionalSettings settings_;
};

}  // namespace view_test
