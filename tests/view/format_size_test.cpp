// Size text: the display units, rounding up to the unit step, the regional separators,
// 15 significant digits and the exponent form.
#include <gtest/gtest.h>

#include "test_regional.h"
#include "view/text/display_units.h"
#include "view/text/number_text.h"

namespace {

using tally::Extended;
using tally::SizeValue;

// Turns byte counts into text through UnitsFromGroups and FormatSize, and digit strings or plain
// values through AppendNumber and FixedText. The enumerators are passed on as unit group numbers,
// so their order must stay 0 to 3, each step a further factor of 1024. Sizes are rounded up to the
// unit step, while the number functions round to nearest, and both switch to an exponent beyond 15
// integer digits.
enum Unit { Bytes, KB, MB, GB };

// Narrows the value as the program stores sizes. With inUnits false the unit and decimals have no
// effect.
std::string Format(Extended value, bool inUnits, Unit unit, int decimals,
                   const view::NumberSeparators& sep) {
    return view::FormatSize(view::UnitsFromGroups(unit, decimals, sep), SizeValue::Narrow(value),
                            inUnits);
}

TEST(UnitsFromGroups, DivisorLetterDecimalsAndFactor) {
    const view::DisplayUnits bytes = view::UnitsFromGroups(0, 2, {});
    // A zero divisor marks plain bytes, which also drop the two decimals asked for.
    EXPECT_TRUE(bytes.UnitDivisor.IsZero());
    EXPECT_EQ(bytes.UnitLetter, "");
    EXPECT_EQ(bytes.UnitDecimals, 0);
    EXPECT_TRUE(bytes.DecimalFactor.IsZero());
    const view::DisplayUnits mb = view::UnitsFromGroups(2, 2, {});
    EXPECT_EQ(mb.UnitDivisor.Widen(), 1048576);
    EXPECT_EQ(mb.UnitLetter, "M");
    EXPECT_EQ(mb.UnitDecimals, 2);
    // The factor is 10 to the number of decimals: 100 for two and 1 for none, so only bytes have a
    // zero factor.
    EXPECT_EQ(mb.DecimalFactor.Widen(), 100);
    EXPECT_EQ(view::UnitsFromGroups(3, 0, {}).DecimalFactor.Widen(), 1);
    EXPECT_EQ(view::UnitsFromGroups(1, 3, {}).UnitLetter, "K");
}

TEST(FormatSize, WorkedResultsWithCommaAndPoint) {
    view_test::TestRegional regional(",", ".");
    // Any remainder moves the size away from zero to the next step: 1025 / 1024 is just above 1
    // and gives 2K, -1025 gives -2K, and a single byte gives 0.1K or 0.001K. 1234567 / 1048576 =
    // 1.177 becomes 1.18M. From 10^15 on a number has 16 integer digits, so 9007199254740992 keeps
    // 15 of them and takes the exponent form.
    const struct {
        Extended value;
        bool inUnits;
        Unit unit;
        int decimals;
        const char* shown;
    } cases[] = {
        {1234567, true, Bytes, 0, "1,234,567"},
        {1234567, false, Bytes, 0, "1,234,567"},
        {1234567, true, Bytes, 3, "1,234,567"},  // Bytes ignores the decimals
        {1234567, true, KB, 0, "1,206K"},
        {1234567, true, MB, 2, "1.18M"},
        {5000000000.0L, true, GB, 3, "4.657G"},
        {1024, true, KB, 0, "1K"},
        {1025, true, KB, 0, "2K"},
        {999, true, KB, 0, "1K"},
        {1, true, KB, 1, "0.1K"},
        {1, true, KB, 3, "0.001K"},
        {0, true, KB, 0, "0K"},
        {0, true, MB, 2, "0.00M"},
        {-2048, true, KB, 0, "-2K"},
        {-1025, true, KB, 0, "-2K"},
        {-2048, true, Bytes, 0, "-2,048"},
        {1234, false, KB, 2, "1,234"},  // file counts are never scaled
        {-1, false, KB, 0, "-1"},
        {1048576000, true, MB, 0, "1,000M"},
        {100000000000000.0L, true, Bytes, 0, "100,000,000,000,000"},
        {1000000000000000.0L, true, Bytes, 0, "1E15"},
        {9007199254740992.0L, true, Bytes, 0, "9.00719925474099E15"},
        {-1000000000000000.0L, false, Bytes, 0, "-1E15"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format(c.value, c.inUnits, c.unit, c.decimals, regional.Separators()), c.shown)
            << static_cast<double>(c.value) << " unit " << c.unit << " dp " << c.decimals;
    }
}

TEST(FormatSize, SeparatorsOfOtherLocales) {
    {
        view_test::TestRegional regional(".", ",");
        EXPECT_EQ(Format(1234567, true, Bytes, 0, regional.Separators()), "1.234.567");
        EXPECT_EQ(Format(1234567, true, MB, 2, regional.Separators()), "1,18M");
        // 5000000000 / 1048576 = 4768.37, rounded up to 4768.4, with grouping applied after the
        // scaling.
        EXPECT_EQ(Format(5000000000.0L, true, MB, 1, regional.Separators()), "4.768,4M");
        EXPECT_EQ(Format(9007199254740992.0L, true, Bytes, 0, regional.Separators()),
                  "9,00719925474099E15");
    }
    {
        // U+202F takes three bytes in UTF-8, so a separator has to be handled as a string, not as
        // one character.
        view_test::TestRegional regional("\u202f", ",");
        EXPECT_EQ(Format(1234567, false, KB, 0, regional.Separators()), "1\u202f234\u202f567");
    }
    {
        view_test::TestRegional regional("", ".");
        EXPECT_EQ(Format(1234567, true, KB, 1, regional.Separators()), "1205.7K");
    }
    {
        // Settings that give no decimal separator write ".".
        view_test::TestRegional regional("", "");
        EXPECT_EQ(Format(1234567, true, KB, 1, regional.Separators()), "1205.7K");
    }
}

TEST(NumberText, FifteenSignificantDigitsHalvesAwayFromZero) {
    view_test::TestRegional regional(",", ".");
    // The digits are a whole number to be divided by 10^decimals. 1234567890123456 with three
    // decimals is 1234567890123.456; fifteen digits leave .46, and a zero fills the third place.
    // 9999999999999995 with one decimal carries into a 16th integer digit and so turns into 1E15.
    const struct {
        const char* digits;
        int decimals;
        const char* shown;
    } cases[] = {
        {"0", 0, "0"},
        {"5", 3, "0.005"},
        {"123456789012345", 0, "123,456,789,012,345"},
        {"1234567890123456", 3, "1,234,567,890,123.460"},  // rounded at the 15th digit
        {"1234567890123454", 3, "1,234,567,890,123.450"},
        {"9999999999999995", 1, "1E15"},  // the carry adds an integer digit
        {"9999999999999996", 0, "1E16"},
        {"1230000000000000000", 0, "1.23E18"},
    };
    for (const auto& c : cases) {
        // Starts empty for each case because AppendNumber adds to the text it is given.
        std::string out;
        view::AppendNumber(out, c.digits, c.decimals, true, regional.Separators());
        EXPECT_EQ(out, c.shown) << c.digits << " / 10^" << c.decimals;
    }
    // Exact halves tell the rule apart from rounding to even, which would give 0.2 and -2.
    EXPECT_EQ(view::FixedText(0.25L, 1, regional.Separators()), "0.3");
    EXPECT_EQ(view::FixedText(-2.5L, 0, regional.Separators()), "-3");
    EXPECT_EQ(view::FixedText(1126.4L / 1024, 1, regional.Separators()), "1.1");
}

}  // namespace
