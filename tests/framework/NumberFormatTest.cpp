/*
 * Checks the conversion between numbers and pt-BR text in both directions, and then where an edit
 * control starts its text for each alignment. The functions are called directly with literal
 * inputs, so the tests share no state of their own, but the expected strings hold only under the
 * pt-BR locale.
 */
#include "framework/NumEditLayout.h"
#include "framework/NumberFormat.h"

#include <gtest/gtest.h>

// The locale in force is pt-BR (set by the test main): decimal comma, thousands dot.

TEST(NumberFormat, AnyTextReadsAsANumber)
{
    // Unreadable text yields 0 rather than an error, and a second comma is dropped: "12,3,4" reads
    // as 12.34.
    const struct { const char *text; double value; } cases[] = {
        {"", 0},        {"-", 0},         {"abc", 0},        {"1.234,5", 1234.5}, {"12,3,4", 12.34},
        {"-0,5", -0.5}, {"5-", 5},        {" -5", 5},        {"R$ 1.234,56", 1234.56},
        {",5", 0.5},    {"7,", 7},        {"-12", -12},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(NumberFormat::TextToValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(NumberFormat, FixedAndGroupedFormats)
{
    EXPECT_EQ(NumberFormat::FormatFixed(1234.5, 2), "1234,50");
    EXPECT_EQ(NumberFormat::FormatFixed(-7, 0), "-7");
    EXPECT_EQ(NumberFormat::FormatFixed(2.345, 0), "2");
    EXPECT_EQ(NumberFormat::FormatNumber(1234.5, 2), "1.234,50");
    EXPECT_EQ(NumberFormat::FormatNumber(12345, 0), "12.345");
    EXPECT_EQ(NumberFormat::FormatNumber(-1234567.891, 3), "-1.234.567,891");
    // Rounding to zero leaves no sign behind.
    EXPECT_EQ(NumberFormat::FormatFixed(-0.001, 2), "0,00");
    EXPECT_EQ(NumberFormat::FormatFixed(0, 0), "0");
}

TEST(NumEditLayout, TextEdgeFollowsTheAlignment)
{
    const QRect rect(0, 0, 100, 20);
    EXPECT_EQ(NumEditLayout::textLeft(Qt::AlignLeft, rect, 30, 2), 2);
    EXPECT_EQ(NumEditLayout::textLeft(Qt::AlignRight, rect, 30, 2), 100 - 30 - 2 - 1);
    // Integer division gives (100 - 31) / 2 = 34, and the last argument plays no part in centring.
    EXPECT_EQ(NumEditLayout::textLeft(Qt::AlignHCenter, rect, 31, 2), (0 + 100 - 31) / 2);
}
