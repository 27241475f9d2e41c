#include "dataaccess/Variant.h"

#include <gtest/gtest.h>

using db::Variant;

TEST(Variant, TextFormsAndConversions)
{
    EXPECT_EQ(Variant::fromDouble(5.0).toString(), "5");
    EXPECT_EQ(Variant::fromDouble(-2.5).toString(), "-2.5");
    EXPECT_EQ(Variant::fromInt32(42).toString(), "42");
    EXPECT_EQ(Variant::fromString(" 17 ").toInt64(), 17);
    EXPECT_EQ(Variant::fromString("abc").toInt64(), 0);
    EXPECT_TRUE(Variant().toString().isEmpty());
    const QDateTime dt(QDate(2026, 3, 1), QTime(14, 5, 9));
    EXPECT_EQ(Variant::fromDate(dt).toString(), "2026-03-01 14:05:09");
    EXPECT_EQ(Variant::fromString("2026-03-01 14:05:09").toDateTime(), dt);
    EXPECT_EQ(db::fromDatabaseText("2026-03-01"), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_FALSE(db::fromDatabaseText("01/03/2026").isValid());
    EXPECT_TRUE(Variant::fromInt16(1).isInteger());
    EXPECT_TRUE(Variant::fromCurrency(1).isFloat());
    EXPECT_FALSE(Variant::fromBool(true).isNumber());
}
