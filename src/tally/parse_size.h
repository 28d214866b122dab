#pragma once
// Text typed by the user ("10K", "1.5 G", "-10kb", "") to a size value.

#include <QString>

#include "platform/services.h"
#include "tally/size_value.h"

namespace tally {

// True and the value, or false with value 0. The decimal separator is regional's.
bool ParseSizeText(const QString& text, const platform::RegionalSettings& regional,
                   SizeValue& value);

// The fields whose text is refused by name: "Invalid Filter Value - text".
enum class SizeField { Filter, Cluster };
// Whether a field may hold value: a filter below 2^100 either way (what a results file
// holds), a cluster size from 0 to 2^64.
bool SizeFitsField(SizeValue value, SizeField field);
// ParseSizeText in the regional settings of services, with that warning box when the
// text is no size or SizeFitsField refuses its value.
bool ParseSizeField(const platform::Services& services, const QString& text, SizeField field,
                    SizeValue& value);

}  // namespace tally
