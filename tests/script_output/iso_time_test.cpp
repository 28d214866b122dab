// Times for scripts carry their offset from UTC, "+00:00" included.
#include "script_output/iso_time.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

TEST(IsoTime, TheOffsetIsAlwaysWritten) {
    const QDate day(2027, 1, 3);
    const QTime clock(18, 59, 12);
    const struct {
        QTimeZone zone;
        const char* text;
    } cases[] = {
        {QTimeZone(0), "2027-01-03T18:59:12+00:00"},
        {QTimeZone(5 * 3600 + 30 * 60), "2027-01-03T18:59:12+05:30"},
        {QTimeZone(-8 * 3600), "2027-01-03T18:59:12-08:00"},
    };
    for (const auto& c : cases) {
        const QDateTime time(day, clock, c.zone);
        EXPECT_EQ(script_output::IsoTimeWithOffset(time), c.text);
        // Read back, it names the same moment.
        EXPECT_EQ(QDateTime::fromString(QString::fromLatin1(c.text), Qt::ISODate), time);
    }
}

}  // namespace
