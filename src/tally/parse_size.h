#pragma once
// Text typed by the user ("10K", "1.5 G", "-10kb", "") to a size value.

#include <QString>

#include "tally/size_value.h"

namespace tally {

// True and the value, or false with value 0. The decimal separator is the locale's.
bool ParseSizeText(const QString& text, SizeValue& value);

}  // namespace tally
