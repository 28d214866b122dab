/*
 * Turns a local date and time into a double of days and back, by way of Julian day numbers and
 * milliseconds since midnight.
 */
#include "platform/clock.h"

#include <cmath>

namespace platform {

namespace {
// QDate's Julian day number of 1 January of the year 1, less one: day 1 of the value.
constexpr qint64 kJulianDayBeforeDay1 = 1721425;
constexpr double kMsPerDay = 86400000.0;
}  // namespace

double NowDateTime() {
    return DateTimeValue(QDateTime::currentDateTime());
}

double DateTimeValue(const QDateTime& dt) {
    if (!dt.isValid()) return 0;
    const QDateTime local = dt.toLocalTime();
    // 2 January of the year 1 is Julian day 1721427, which gives 2.
    const double day = static_cast<double>(local.date().toJulianDay() - kJulianDayBeforeDay1);
    return day + local.time().msecsSinceStartOfDay() / kMsPerDay;
}

QDateTime DateTimeFromValue(double value) {
    // The 0 that stands for an invalid date comes back as invalid here.
    if (!std::isfinite(value) || value < 1 || value > 1e8) return {};
    double day = std::floor(value);
    auto ms = static_cast<qint64>(std::llround((value - day) * kMsPerDay));
    // 1.9999999999 rounds to 86400000 ms, which is no valid QTime, so it becomes day 2 at 0:00.
    if (ms >= static_cast<qint64>(kMsPerDay)) {  // rounding reached midnight
        ms = 0;
        day += 1;
    }
    const QDate date = QDate::fromJulianDay(static_cast<qint64>(day) + kJulianDayBeforeDay1);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

SteadyNow SystemSteadyClock() {
    return [] { return std::chrono::steady_clock::now(); };
}

}  // namespace platform
