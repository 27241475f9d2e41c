/*
 * Checks rounding and summing that take doubles but must give the results of decimal arithmetic.
 * The comparisons are exact, without a tolerance, because a tolerance would hide the residue being
 * tested for.
 */
#include "hostdb/DecimalArithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>

using hostdb::decimalRound;
using hostdb::DecimalSum;

TEST(DecimalArithmetic, RoundsHalfAwayFromZeroOnTheDecimalADoubleHolds)
{
    struct Case { double value; int places; double expected; };
    // The double nearest to 1.005 lies slightly below it, so plain binary rounding would give
    // 1.00; the expected 1.01 comes from rounding the decimal it stands for.
    const Case cases[] = {
        {1.005, 2, 1.01},   {2.675, 2, 2.68},    {-2.675, 2, -2.68},   {6168.905, 2, 6168.91},
        {0.1 + 0.2, 10, 0.3}, {10.0005, 3, 10.001}, {3.3333333, 3, 3.333}, {2.5, 0, 3.0},
        {-2.5, 0, -3.0},    {1e20, 2, 1e20},     {0.0, 2, 0.0},        {0.004999, 2, 0.0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decimalRound(c.value, c.places), c.expected) << c.value << " " << c.places;
}

TEST(DecimalArithmetic, SumsLeaveNoBinaryResidueAndWholeNumbersStayWhole)
{
    DecimalSum sum;
    EXPECT_TRUE(sum.empty());
    for (double v : {9999999.99, 0.01, -9999999.99, 1234.575})
        sum.add(v);
    // In decimal, the first three values leave 0.01, and adding 1234.575 gives 1234.585.
    EXPECT_EQ(sum.value(), 1234.585); // binary: 1234.5849999997765
    EXPECT_FALSE(sum.whole());

    DecimalSum tenths;
    for (int i = 0; i < 10; ++i)
        tenths.add(0.1);
    EXPECT_EQ(tenths.value(), 1.0);

    DecimalSum whole;
    whole.add(int64_t(INT64_MAX));
    whole.add(int64_t(-1));
    ASSERT_TRUE(whole.whole());
    ASSERT_TRUE(whole.wholeFits());
    EXPECT_EQ(whole.wholeValue(), INT64_MAX - 1);
    // INT64_MAX - 1 + 2 is one more than a 64-bit integer can hold, so the sum has to report that
    // it no longer fits.
    whole.add(int64_t(2));
    EXPECT_FALSE(whole.wholeFits());
}
