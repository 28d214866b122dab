#pragma once
// Regional settings with the number separators a test gives, and what is made of them; the
// services of a test with those settings, its scripted dialogs, recording desktop and
// scripted boxes.

#include "../testing/scripted_dialogs.h"
#include "../testing/test_services.h"
#include "view/text/number_text.h"

namespace view_test {

class TestRegional {
public:
    TestRegional(const char* thousand, const char* decimal) {
        services_.Regional = testing_support::RegionalWith(thousand, decimal);
    }

    const platform::RegionalSettings& Settings() const { return services_.Regional; }
    view::NumberSeparators Separators() const { return view::SeparatorsOf(services_.Regional); }
    platform::Services Services() { return services_.Get(Dialogs); }
    testing_support::RecordingDesktop& Desktop() { return services_.Desktop; }
    testing_support::ScriptedMessages& Messages() { return services_.Messages; }

    testing_support::ScriptedDialogs Dialogs;

private:
    testing_support::TestServices services_;
};

}  // namespace view_test
