/*
 * Checks how a size text becomes a SizeValue at two levels. Tables of Case rows go through
 * ExpectParses to ParseSizeText, which reads number and unit with the decimal separator of the
 * regional settings it is given. The last test calls ParseSizeField, which sets limits by field on
 * top and reports a refusal through the message service. At both levels a refusal returns false
 * and leaves zero in the output value.
 */
#include "tally/parse_size.h"

#include <gtest/gtest.h>

#include "../testing/scripted_messages.h"
#include "../testing/test_services.h"
#include "platform/regional.h"

using tally::ParseSizeText;
using tally::SizeValue;

namespace {

struct Case {
    const char16_t* text;
    bool ok;
    // Compared for exact equality, so a decimal that SizeValue would round, such as 0.0001, is
    // given as SizeValue::Narrow(0.0001L).Widen(). Rows that fail carry 0.
    long double value;
};

void ExpectParses(const Case& c, const platform::RegionalSettings& regional) {
    SizeValue v = tally::kSizeTen;  // must be overwritten, also on failure
    // Without a length, fromUtf16 reads up to the terminating zero, so a row's text cannot contain
    // a null character.
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(ParseSizeText(text, regional, v), c.ok) << '"' << text.toStdString() << '"';
    EXPECT_EQ(v.Widen(), c.value) << '"' << text.toStdString() << '"';
    if (!c.ok) {
        EXPECT_TRUE(v.IsZero());
    }
}

}  // namespace

TEST(ParseSizeText, TheWorkedExamples) {
    const platform::RegionalSettings dot =
        platform::RegionalFrom(QLocale(QLocale::English, QLocale::UnitedStates));
    // Units are powers of 1024 and apply after the exponent: 1.5G is 1.5 * 2^30 = 1610612736, and
    // 1E3K is 1000 * 1024 = 1024000. Blank text is zero, and so is " B", yet "B" with no blank
    // before it is refused.
    const Case cases[] = {
        {u"10K", true, 10240},
        {u"10 k", true, 10240},
        {u"10 KB", true, 10240},
        {u"10kb", true, 10240},
        {u"1.5G", true, 1610612736},
        {u"10 B", true, 10},
        {u"-10K", true, -10240},
        {u"1E3K", true, 1024000},
        {u"", true, 0},
        {u"   ", true, 0},
        {u" B", true, 0},
        {u"K", false, 0},
        {u"KB", false, 0},
        {u"B", false, 0},
        {u"10KK", false, 0},
        {u"10.K", false, 0},
        {u"10BK", false, 0},
        {u"K10", false, 0},
        {u"1 000", false, 0},
        {u"1E39", false, 0},
        // Beyond the examples: the unit product overflowing, a value too small, the
        // separator at either end, blanks and control characters before the unit.
        {u"1E38G", false, 0},
        {u"1E38", true, SizeValue::Narrow(1e38L).Widen()},
        {u"1E-50", true, 0},
        {u"1E-50G", true, 0},
        {u"5.", false, 0},
        {u".5", true, 0.5L},
        {u".5K", true, 512},
        {u"  +2m", true, 2097152},
        {u"3\tG", true, 3221225472.0L},
        {u"1,5K", false, 0},
        {u"1e", false, 0},
        {u"1E+2", true, 100},
        {u"0.0001", true, SizeValue::Narrow(0.0001L).Widen()},
        {u"1.2.3", false, 0},
        {u"\u0661", false, 0},
        {u"1E999999999999", false, 0},
        {u"7E-999999999999K", true, 0},
    };
    for (const auto& c : cases) ExpectParses(c, dot);
}

TEST(ParseSizeText, UsesTheRegionalDecimalSeparator) {
    const platform::RegionalSettings comma =
        platform::RegionalFrom(QLocale(QLocale::German, QLocale::Germany));
    // The separator is exclusive: with a comma in force "1.5G" fails instead of having its dot
    // skipped as grouping. Digits may be missing before the separator but not after it, so ",5" is
    // 0.5 and "5," fails. "2,25 kb" is 2.25 * 1024 = 2304.
    const Case cases[] = {
        {u"1,5G", true, 1610612736}, {u",5", true, 0.5L},      {u"5,", false, 0},
        {u"1.5G", false, 0},         {u"2,25 kb", true, 2304},
    };
    for (const auto& c : cases) ExpectParses(c, comma);
}

TEST(ParseSizeText, ALongTextIsReadWhole) {
    const platform::RegionalSettings dot =
        platform::RegionalFrom(QLocale(QLocale::English, QLocale::UnitedStates));
    // The number stands behind a long run of blanks; a reader that cut the text at a fixed length
    // would lose it. 123 * 1024 = 125952.
    ExpectParses(
        {u"                                                            123K", true, 125952}, dot);
    // The 1 is in the 66th decimal place, so the value is 1E-66 * 1E70 = 10000. Losing either the
    // last digit or the exponent would change it.
    ExpectParses(
        {u"0.000000000000000000000000000000000000000000000000000000000000000001E70", true, 10000},
        dot);
}

// Texts that parse but give a value a results file cannot hold (2^100 and more) or a
// negative cluster size are refused like bad text, with the field's warning.
TEST(ParseSizeField, RefusesWhatAResultsFileCannotHoldAndNegativeClusters) {
    testing_support::TestServices services;
    // Fixed here because rows such as "1.2676506E30" need the dot as separator.
    services.Regional = platform::RegionalFrom(QLocale(QLocale::English, QLocale::UnitedStates));
    using tally::SizeField;
    // The cluster limit is inclusive: 17179869184 is 2^34, and times 2^30 that is 2^64, while one
    // G more is refused. Filters reach further, to just below 2^100, about 1.26765060023E30, which
    // lies between the two 1.26765 rows. "-1E31" shows that a filter's limit holds for negative
    // values too.
    const struct {
        const char* text;
        SizeField field;
        bool ok;
    } cases[] = {
        {"4096", SizeField::Cluster, true},
        {"0", SizeField::Cluster, true},
        {"17179869184G", SizeField::Cluster, true},  // 2^64, the largest cluster
        {"17179869185G", SizeField::Cluster, false},
        {"1E30", SizeField::Cluster, false},
        {"-4096", SizeField::Cluster, false},
        {"-1", SizeField::Cluster, false},
        {"-10K", SizeField::Filter, true},  // a filter may be negative
        {"1E30", SizeField::Filter, true},
        {"1.2676506E30", SizeField::Filter, true},  // just under 2^100
        {"1.2676507E30", SizeField::Filter, false},
        {"-1E31", SizeField::Filter, false},
        {"1E38", SizeField::Filter, false},
    };
    for (const auto& c : cases) {
        // New for each row, so that the calls counted below belong to this text alone.
        testing_support::ScriptedMessages messages;
        SizeValue v = tally::kSizeTen;
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(tally::ParseSizeField(services.With(messages), text, c.field, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_TRUE(messages.Calls.empty()) << c.text;
            continue;
        }
        EXPECT_TRUE(v.IsZero()) << c.text;
        const QString name = c.field == SizeField::Filter ? "Filter" : "Cluster";
        // Comparing the whole list also requires that there is exactly one message, quoting the
        // text as it was typed.
        EXPECT_EQ(messages.Texts(),
                  std::vector<QString>{QStringLiteral("Invalid %1 Value - %2").arg(name, text)});
    }
}
