/*
 * Checks the conversion between QDateTime and a double that counts days, in both directions. The
 * whole part is the day number, with 1 January of year 1 as 1.0, and the fraction is the time of
 * day. An invalid date and a value that stands for no date map to each other's side, and the
 * current time is read through the same conversion.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::DateTimeFromValue;
using platform::DateTimeValue;

TEST(Clock, DayNumbersAndTimeOfDay) {
    const struct {
        QDateTime when;
        double value;
    } cases[] = {
        {QDateTime(QDate(1, 1, 1), QTime(0, 0)), 1.0},
        {QDateTime(QDate(1, 1, 2), QTime(6, 0)), 2.25},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 693594.0},
        {QDateTime(QDate(2000, 1, 1), QTime(12, 0)), 730120.5},
        {QDateTime(QDate(2024, 2, 29), QTime(18, 0)), 738945.75},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DateTimeValue(c.when), c.value) << c.when.toString().toStdString();
        EXPECT_EQ(DateTimeFromValue(c.value), c.when) << c.value;
    }
}

TEST(Clock, KeepsMillisecondsAndRoundsIntoTheNextDay) {
    const QDateTime late(QDate(2023, 12, 31), QTime(23, 59, 59, 999));
    EXPECT_EQ(DateTimeFromValue(DateTimeValue(late)), late);
    // Half a millisecond before midnight rounds to the next day's midnight.
    const double almost =
        DateTimeValue(QDateTime(QDate(2023, 12, 31), QTime(0, 0))) + 1 - 0.4 / 86400000.0;
    // At this size neighbouring doubles lie about 0.01 ms apart, so the 0.4 ms survives the sum
    // and the rounding is what is tested.
    EXPECT_EQ(DateTimeFromValue(almost), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
}

TEST(Clock, ValuesThatAreNoDate) {
    for (double v : {0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e300}) {
        EXPECT_FALSE(DateTimeFromValue(v).isValid()) << v;
    }
    // 0.0 lies below the first day, 1.0, so it can stand for "no date".
    EXPECT_EQ(DateTimeValue(QDateTime()), 0.0);
}

TEST(Clock, NowIsTheLocalDateAndTime) {
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime now = DateTimeFromValue(platform::NowDateTime());
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}
