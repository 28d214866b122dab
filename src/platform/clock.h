#pragma once
// The date-time value of results: a double whose whole part is the day number (1 January
// of the year 1 in the proleptic Gregorian calendar is day 1) and whose fraction is the
// time of day, to the millisecond.

#include <QDateTime>
#include <chrono>
#include <functional>

namespace platform {

// The present local date and time.
double NowDateTime();
// A local date and time as the value; an invalid QDateTime gives 0.
double DateTimeValue(const QDateTime& dt);
// The value as a local date and time for display; invalid for values that are no date
// (not finite, or before day 1).
QDateTime DateTimeFromValue(double value);

// The time that passes (steady: a change of the date does not move it), for what shows or
// waits after a while. main() hands the system's down; tests hand over one they move by hand.
using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;
SteadyNow SystemSteadyClock();

}  // namespace platform
