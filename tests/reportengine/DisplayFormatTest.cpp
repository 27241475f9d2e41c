/*
 * Checks how numbers, dates and typed values turn into the text a report prints, by comparing
 * results with literal strings. A number pattern holds up to three sections split by semicolons,
 * for positive, negative and zero values, while the separators come from a locale and not from the
 * pattern. Calls that pass no locale expect a comma before the decimals and a dot between
 * thousands, so they hold only under a default locale that gives those.
 */
#include "QStringPrinter.h"

#include "reportengine/DisplayFormat.h"

#include <gtest/gtest.h>

using report::DisplayFormat;

namespace {

const QString money = QStringLiteral("#,0.00;-#,0.00");
const QString unit = QStringLiteral("#,0.000;-#,0.000");

struct NumberCase
{
    double value;
    QString pattern;
    QString expected;
};

TEST(DisplayFormatTest, NumbersUseTheLocaleSeparatorsAndALeadingMinus)
{
    const QList<NumberCase> cases{
        {1234567.891, money, "1.234.567,89"},
        {-1234.5, money, "-1.234,50"},
        {0.0, money, "0,00"},
        {0.5, money, "0,50"},
        {-0.004, money, "0,00"}, // rounds to zero: no "-0,00"
        {0.1 + 0.2 - 0.3, money, "0,00"},
        {999.9999, unit, "1.000,000"},
        {-12.3456, unit, "-12,346"},
        {1234.5, "0.00", "1234,50"},   // no ',' in the pattern: no grouping
        {-3.0, "#,0.00", "-3,00"},     // one section: the minus comes before
        {-3.0, "#,0.00;(#,0.00)", "(3,00)"},
        {0.0, "#,0.00;-#,0.00;zero", "zero"},
        // Halves round away from zero on the decimal value, not on the double just below it.
        {448.09 / 4, unit, "112,023"},
        {-448.09 / 4, unit, "-112,023"},
        {1.0005, unit, "1,001"},
        {0.125, money, "0,13"},
        {2.675, money, "2,68"},
        {1.0004999, unit, "1,000"},
        {0.0005, unit, "0,001"},
        {0.00049, unit, "0,000"},
        {-0.0005, unit, "-0,001"},
        {123456789.0125, money, "123.456.789,01"},
    };
    // The value and pattern are streamed because all cases share this one assertion; without them
    // a failure would not tell which row broke.
    for (const NumberCase &c : cases)
        EXPECT_EQ(DisplayFormat::formatNumber(c.value, c.pattern), c.expected) << c.value << " " << c.pattern.toStdString();
}

TEST(DisplayFormatTest, SeparatorsFollowTheLocaleInForce)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(DisplayFormat::formatNumber(-1234.5, money, us), "-1,234.50");
    const QLocale de(QLocale::German, QLocale::Germany);
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5));
    // In these patterns mm is the month and nn the minutes. The German locale also turns the
    // slashes of the pattern into dots.
    EXPECT_EQ(DisplayFormat::formatDateTime(when, "dd/mm/yyyy hh:nn", de), "07.03.2024 09:05");
}

TEST(DisplayFormatTest, DatesAndTimeStamps)
{
    const QDateTime when(QDate(2024, 3, 7), QTime(14, 5, 59));
    EXPECT_EQ(DisplayFormat::formatDateTime(when, "dd/mm/yyyy"), "07/03/2024");
    EXPECT_EQ(DisplayFormat::formatDateTime(when, "dd/mm/yyyy hh:nn"), "07/03/2024 14:05");
    // An invalid timestamp prints as nothing.
    EXPECT_EQ(DisplayFormat::formatDateTime(QDateTime(), "dd/mm/yyyy"), "");
}

TEST(DisplayFormatTest, ValuesByType)
{
    const QDateTime when(QDate(2024, 12, 31), QTime(23, 59));
    EXPECT_EQ(DisplayFormat::format(db::Variant(), money), "");
    EXPECT_EQ(DisplayFormat::format(db::Variant::fromDouble(-2.5), money), "-2,50");
    EXPECT_EQ(DisplayFormat::format(db::Variant::fromInt64(1234567), {}), "1234567"); // codes: no grouping
    // Without a pattern a double shows just the decimals it has: 42.0 gives "42" and 2.5 gives
    // "2,5".
    EXPECT_EQ(DisplayFormat::format(db::Variant::fromDouble(42.0), {}), "42");
    EXPECT_EQ(DisplayFormat::format(db::Variant::fromDouble(2.5), {}), "2,5");
    EXPECT_EQ(DisplayFormat::format(db::Variant::fromDate(when), "dd/mm/yyyy"), "31/12/2024");
    EXPECT_EQ(DisplayFormat::format(db::Variant::fromDate(when), {}), "31/12/2024"); // date column, no format
    EXPECT_EQ(DisplayFormat::format(db::Variant::fromString("PARAFUSO"), {}), "PARAFUSO");
}

} // namespace
