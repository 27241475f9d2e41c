/*
 * Checks an in-memory table of query results that is filled one cell at a time, left to right,
 * between beginRow and endRow, and then read by row and column as typed values. Setting the
 * columns comes first and also discards earlier rows. Text in the form of a real date comes back
 * as a date, other text as a string, and equal strings are counted once across all columns. The
 * larger tests check that this sharing, and growth to many rows, never mix up cells.
 */
#include "dataaccess/ResultSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace db;

namespace {

// Builds a result with columns C0, C1 and so on and a single row. The callback runs inside the
// open row, so it should only append cells, not begin or end rows.
ResultSet oneRow(const std::function<void(ResultSet &)> &fill, int columns = 1)
{
    ResultSet r;
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << QStringLiteral("C%1").arg(c);
    r.setColumns(names);
    r.beginRow();
    fill(r);
    r.endRow();
    return r;
}

} // namespace

TEST(ResultSet, EachKindOfCellComesBackWithItsTypeAndValue)
{
    struct Case
    {
        const char *name;
        std::function<void(ResultSet &)> fill;
        Variant expected;
    };
    // Kept as UTF-8 bytes because appendText takes a length in bytes: accented letters and the
    // dash use more than one each, so a character count would cut the text short.
    const QByteArray text = QStringLiteral("Ação – Çedilha").toUtf8();
    // Integers come back as Int32 when they fit, down to INT32_MIN, and as Int64 beyond that, as
    // with 1 << 40. February 28 becomes a date, while February 30 has the same shape but is no
    // real day and stays a string. Empty text is a string and not null; an invalid date is null.
    // The blob starts with a zero byte, so its length has to be passed along.
    const Case cases[] = {
        {"null", [](ResultSet &r) { r.appendNull(); }, Variant()},
        {"small integer", [](ResultSet &r) { r.appendInt64(-7); }, Variant::fromInt32(-7)},
        {"int32 edge", [](ResultSet &r) { r.appendInt64(INT32_MIN); }, Variant::fromInt32(INT32_MIN)},
        {"wide integer", [](ResultSet &r) { r.appendInt64(int64_t(1) << 40); }, Variant::fromInt64(int64_t(1) << 40)},
        {"double", [](ResultSet &r) { r.appendDouble(-0.125); }, Variant::fromDouble(-0.125)},
        {"accented text", [&](ResultSet &r) { r.appendText(text.constData(), int(text.size())); },
         Variant::fromString(QString::fromUtf8(text))},
        {"empty text", [](ResultSet &r) { r.appendText("", 0); }, Variant::fromString(QString(""))},
        {"date text", [](ResultSet &r) { r.appendText("2026-02-28 23:59:59", 19); },
         Variant::fromDateParts(QDate(2026, 2, 28), QTime(23, 59, 59))},
        {"not a date", [](ResultSet &r) { r.appendText("2026-02-30 00:00:00", 19); },
         Variant::fromString(QStringLiteral("2026-02-30 00:00:00"))},
        {"date before the common era", [](ResultSet &r) { r.appendDate(QDate(-4000, 1, 1), QTime(12, 0, 0, 5)); },
         Variant::fromDateParts(QDate(-4000, 1, 1), QTime(12, 0, 0, 5))},
        {"invalid date", [](ResultSet &r) { r.appendDate(QDate(), QTime()); }, Variant()},
        {"blob", [](ResultSet &r) { r.appendBlob("\0\1\2", 3); }, Variant::fromBlob(QByteArray("\0\1\2", 3))},
        {"boolean", [](ResultSet &r) { r.append(Variant::fromBool(true)); }, Variant::fromBool(true)},
        {"byte", [](ResultSet &r) { r.append(Variant::fromByte(200)); }, Variant::fromByte(200)},
        {"uint32", [](ResultSet &r) { r.append(Variant::fromUInt32(4000000000u)); }, Variant::fromUInt32(4000000000u)},
        {"single", [](ResultSet &r) { r.append(Variant::fromSingle(1.1f)); }, Variant::fromSingle(1.1f)},
        {"currency", [](ResultSet &r) { r.append(Variant::fromCurrency(12.34)); }, Variant::fromCurrency(12.34)},
        {"wide string", [](ResultSet &r) { r.append(Variant::fromWideString(QStringLiteral("ü"))); },
         Variant::fromWideString(QStringLiteral("ü"))},
        {"date variant", [](ResultSet &r) { r.append(Variant::fromDateParts(QDate(2026, 1, 1), QTime(8, 30))); },
         Variant::fromDateParts(QDate(2026, 1, 1), QTime(8, 30))},
    };
    for (const Case &c : cases) {
        const ResultSet r = oneRow(c.fill);
        const Variant v = r.value(0, 0);
        // The type is compared on its own, so a cell that returns under another type is reported
        // as such.
        EXPECT_EQ(v.type(), c.expected.type()) << c.name;
        EXPECT_TRUE(v == c.expected) << c.name << ": " << v.toString().toStdString();
    }
}

TEST(ResultSet, RepeatedTextsAreStoredOnceAndCellsKeepTheirOwnValues)
{
    ResultSet r;
    r.setColumns({QStringLiteral("FAMILIA"), QStringLiteral("DOC")});
    const char *families[] = {"Parafusos", "Porcas", "Arruelas"};
    for (int i = 0; i < 30000; ++i) {
        r.beginRow();
        // Row i takes family i % 3, so neighbouring rows always differ and a repeat comes from
        // three rows above.
        r.appendText(families[i % 3], int(strlen(families[i % 3])));
        const QByteArray doc = QByteArray::number(i);
        r.appendText(doc.constData(), int(doc.size()));
        r.endRow();
    }
    EXPECT_EQ(r.rowCount(), 30000);
    // The numbers 0 to 29999 are all different and none equals a family name, so 3 + 30000 texts
    // are held for 60000 cells.
    EXPECT_EQ(r.distinctTextCount(), 3 + 30000);
    // The first rows, the last one and the pair on either side of 2^14.
    for (int i : {0, 1, 2, 16383, 16384, 29999}) {
        EXPECT_EQ(r.value(i, 0).toString(), QString::fromLatin1(families[i % 3])) << i;
        EXPECT_EQ(r.value(i, 1).toString(), QString::number(i)) << i;
    }
}

TEST(ResultSet, ACellLikeTheOneAboveIsStillReadForWhatItIs)
{
    // Consecutive cells of a column that repeat, or nearly repeat, the cell above.
    const std::vector<const char *> column = {
        "Parafusos", "Parafusos", "Parafuso", "Parafusos ", "Parafusas", nullptr, "Parafusos",
        "2026-02-28 23:59:59", "2026-02-28 23:59:59", "2026-02-28 23:59:58", "2026-02-30 00:00:00",
        "2026-02-30 00:00:00", "2026-02-28 23:59:59", "", "", "Ação", "Acao"};
    ResultSet r;
    r.setColumns({QStringLiteral("A"), QStringLiteral("B")});
    for (const char *text : column) {
        r.beginRow();
        if (text)
            r.appendText(text, int(strlen(text)));
        else
            r.appendNull();
        r.appendText("Parafusos", 9); // the same text in another column
        r.endRow();
    }
    for (int row = 0; row < int(column.size()); ++row) {
        // The expected value comes from a result holding this cell alone, with no cell above it
        // that could influence how it is read.
        ResultSet single = oneRow([&](ResultSet &one) {
            if (column[row])
                one.appendText(column[row], int(strlen(column[row])));
            else
                one.appendNull();
        });
        const Variant expected = single.value(0, 0);
        EXPECT_EQ(r.value(row, 0).type(), expected.type()) << row;
        EXPECT_TRUE(r.value(row, 0) == expected) << row << ": " << r.value(row, 0).toString().toStdString();
        EXPECT_EQ(r.value(row, 1).toString(), QStringLiteral("Parafusos")) << row;
    }
    // The valid dates and the null add nothing to the count, and column B repeats a text that
    // column A already holds.
    EXPECT_EQ(r.distinctTextCount(), 8); // four spellings of "Parafusos", the invalid date, "", "Ação", "Acao"
}

TEST(ResultSet, ShortRowsArePaddedAndPositionsOutsideAreNull)
{
    ResultSet r;
    r.setColumns({QStringLiteral("A"), QStringLiteral("B")});
    r.beginRow();
    r.appendInt64(1);
    r.endRow(); // B missing
    // Were the row above not padded, this row's first value would slide into its missing B, and
    // every later cell would be off by one.
    r.beginRow();
    r.appendInt64(2);
    r.appendInt64(3);
    r.endRow();
    EXPECT_TRUE(r.value(0, 1).isNull());
    EXPECT_EQ(r.value(1, 0).toInt64(), 2);
    EXPECT_EQ(r.value(1, 1).toInt64(), 3);
    // One step outside on each side: with two rows and two columns, the valid positions are 0 and
    // 1.
    for (auto [row, column] : {std::pair{-1, 0}, {2, 0}, {0, 2}, {0, -1}})
        EXPECT_TRUE(r.value(row, column).isNull()) << row << "," << column;

    r.setColumns({QStringLiteral("X")}); // a new result starts empty
    EXPECT_EQ(r.rowCount(), 0);
    EXPECT_EQ(r.distinctTextCount(), 0);
    // This position held a 1 before setColumns, so null shows that the old cells are gone.
    EXPECT_TRUE(r.value(0, 0).isNull());
}

TEST(ResultSet, LargeResultKeepsEveryCellAcrossChunks)
{
    ResultSet r;
    r.setColumns({QStringLiteral("N"), QStringLiteral("V"), QStringLiteral("D")});
    const int rows = 200000;
    for (int i = 0; i < rows; ++i) {
        r.beginRow();
        r.appendInt64(i);
        r.appendDouble(i * 0.5);
        // Each value can be worked out from the row number. Row 7919 gets day 7919 % 365 = 254
        // after January 1, which is September 12, at 7919 seconds past midnight, 02:11:59.
        r.appendDate(QDate(2026, 1, 1).addDays(i % 365), QTime(0, 0).addSecs(i % 86400));
        r.endRow();
    }
    ASSERT_EQ(r.rowCount(), rows);
    // Samples 26 rows, the last at 25 * 7919 = 197975, which is why the final row is checked
    // separately below.
    for (int i = 0; i < rows; i += 7919) {
        EXPECT_EQ(r.value(i, 0).toInt64(), i);
        // Exact comparison is fine here: halves of integers this small have an exact binary form.
        EXPECT_EQ(r.value(i, 1).toDouble(), i * 0.5);
        // The expected value is built in UTC, where every time of day exists; local time can skip
        // an hour when the clocks change.
        EXPECT_EQ(r.value(i, 2).toNaiveDateTime(),
                  QDateTime(QDate(2026, 1, 1).addDays(i % 365), QTime(0, 0).addSecs(i % 86400), Qt::UTC));
    }
    EXPECT_EQ(r.value(rows - 1, 0).toInt64(), rows - 1);
}
