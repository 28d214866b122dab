#pragma once
// How a result was made, in the words of the messages that refuse to put together results
// made differently.

#include <QString>

#include "tally/counting.h"

namespace results_file {

// "space on disk", "sizes in bytes, not rounded" or "sizes rounded up to clusters of N bytes".
QString WayText(const tally::Counting& counting);

}  // namespace results_file
