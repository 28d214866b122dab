#include "platform/regional.h"

#include <gtest/gtest.h>

using platform::Regional;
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
        EXPECT_FALSE(s.LongTimeFormat.contains(QLatin1Char('t'))) << s.LongTimeFormat.toStdString();
    }
}

TEST(Regional, SettingsInForceReplaceTheSystemsForTheirScope) {
    const auto system = RegionalFrom(QLocale::system());
    EXPECT_EQ(Regional().DecimalSeparator, system.DecimalSeparator);
    {
        const platform::RegionalInForce german(
            RegionalFrom(QLocale(QLocale::German, QLocale::Germany)));
        EXPECT_EQ(Regional().DecimalSeparator, ",");
        EXPECT_EQ(platform::DecimalSeparatorUtf8(), ",");
        EXPECT_EQ(platform::ThousandSeparatorUtf8(), ".");
        {
            // Scopes nest: the inner one's settings, then the outer one's again.
            const platform::RegionalInForce none({{}, {}, {}, {}});
            EXPECT_EQ(platform::DecimalSeparatorUtf8(), ".");
            EXPECT_EQ(platform::ThousandSeparatorUtf8(), "");
        }
        EXPECT_EQ(Regional().DecimalSeparator, ",");
    }
    EXPECT_EQ(Regional().DecimalSeparator, system.DecimalSeparator);
    EXPECT_EQ(Regional().LongTimeFormat, system.LongTimeFormat);
}
