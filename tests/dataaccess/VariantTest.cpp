/*
 * Pins down how a Variant turns into text, numbers and dates, and which texts count as dates.
 * Values go in through the typed factories and come out through the conversions, so each
 * expectation states one rule, such as text that is no number reading as 0. Dates are checked both
 * as QDateTime and as the naive form, which must agree.
 */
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

TEST(Variant, StoredDatesReadWithoutTimeZoneWork)
{
    struct Case { const char *text; bool valid; QDate date; QTime time; };
    // A time may be absent (midnight) or lack seconds. A day that does not exist, a "T" separator
    // and day-first order are all refused.
    const Case cases[] = {
        {"2026-02-28 23:59:59", true, QDate(2026, 2, 28), QTime(23, 59, 59)},
        {"2026-02-28", true, QDate(2026, 2, 28), QTime(0, 0)},
        {"2026-02-28 07:05", true, QDate(2026, 2, 28), QTime(7, 5)},
        {"2026-02-30 00:00:00", false, {}, {}},
        {"2026-02-28T00:00:00", false, {}, {}},
        {"28/02/2026", false, {}, {}},
    };
    for (const Case &c : cases) {
        const Variant v = Variant::fromString(QString::fromLatin1(c.text));
        EXPECT_EQ(v.toNaiveDateTime().isValid(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(v.toNaiveDateTime().date(), c.date) << c.text;
            EXPECT_EQ(v.toNaiveDateTime().time(), c.time) << c.text;
            EXPECT_EQ(v.toDateTime(), QDateTime(c.date, c.time)) << c.text;
        }
    }
    // Building from separate parts must equal building from a QDateTime, in comparison as well as
    // in text.
    const Variant a = Variant::fromDateParts(QDate(2026, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(a, Variant::fromDate(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))));
    EXPECT_EQ(a.toString(), "2026-01-02 03:04:05");
}
