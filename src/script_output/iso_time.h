#pragma once
// Times for scripts: ISO 8601 with the offset from UTC, so that one text names one moment
// in any time zone.

#include <QDateTime>
#include <string>

namespace script_output {

// "2027-01-03T18:59:12+00:00": the date and time in time's own zone and its offset,
// "+00:00" written out for UTC.
std::string IsoTimeWithOffset(const QDateTime& time);

}  // namespace script_output
