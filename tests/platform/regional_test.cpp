/*
 * Checks the conversion of a QLocale into separators and date and time formats, with German and US
 * English as fixed samples, and that SystemRegional gives the same four values as RegionalFrom
 * does for the system's locale.
 */
#include "platform/regional.h"

#include <gtest/gtest.h>

using platform::RegionalFrom;

TEST(Regional, SeparatorsAndFormatsOfALocale) {
    const auto german = RegionalFrom(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.DecimalSeparator, ",");
    EXPECT_EQ(german.ThousandSeparator, ".");
    EXPECT_EQ(german.ShortDateFormat, "dd.MM.yy");
    const auto us = RegionalFrom(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.DecimalSeparator, ".");
    EXPECT_EQ(us.ThousandSeparator, ",");
    // The long time format has seconds and no time zone, like the desktop's.
    for (const auto& s : {german, us}) {
        EXPECT_TRUE(s.LongTimeFormat.contains(QLatin1String("ss")))
            << s.LongTimeFormat.toStdString();
        // In a Qt time format t stands for the time zone, so it must not occur in either sample.
        EXPECT_FALSE(s.LongTimeFormat.contains(QLatin1Char('t'))) << s.LongTimeFormat.toStdString();
    }
}

TEST(Regional, TheDesktopsAreTheSystemLocales) {
    const auto system = RegionalFrom(QLocale::system());
    const auto read = platform::SystemRegional();
    EXPECT_EQ(read.DecimalSeparator, system.DecimalSeparator);
    EXPECT_EQ(read.ThousandSeparator, system.ThousandSeparator);
    EXPECT_EQ(read.ShortDateFormat, system.ShortDateFormat);
    EXPECT_EQ(read.LongTimeFormat, system.LongTimeFormat);
}
