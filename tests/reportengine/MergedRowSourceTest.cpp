#include "QStringPrinter.h"

#include "reportengine/LayoutError.h"
#include "reportengine/LayoutLoader.h"
#include "reportengine/MergedRowSource.h"
#include "reportengine/VectorRowSource.h"

#include <gtest/gtest.h>

using namespace report;
using V = db::Variant;

namespace {

// One group on G; a line shows K (a code) and N (its name); Q and S are added, M is S / Q.
Layout layout(const char *merge)
{
    const QByteArray json = QByteArray(R"({"name": "m", "groups": [{"name": "G", "breakField": "G"}],
      "pageHeader": {"height": 10}, "detail": {"height": 3}, "pageFooter": {"height": 5}, "mergeLines": )")
                            + merge + "}";
    return LayoutLoader::loadJson(json, QString(), QStringLiteral("m"));
}

const char *merge = R"({"key": ["K", "N"], "sum": ["Q", "S"],
                        "average": {"field": "M", "of": "S", "by": "Q", "decimals": 3}})";

std::shared_ptr<VectorRowSource> rows(const QVector<QVector<V>> &data)
{
    auto source = std::make_shared<VectorRowSource>(QStringList{"G", "K", "N", "Q", "S", "M", "T"});
    for (const QVector<V> &row : data)
        source->addRow(row);
    return source;
}

V n(double d) { return V::fromDouble(d); }
V i(int k) { return V::fromInt64(k); }
V t(const char *s) { return V::fromString(QString::fromUtf8(s)); }

// Each line as "G K N Q S M" in the merged source's own values.
QStringList lines(const MergedRowSource &m)
{
    QStringList out;
    for (int line = 0; line < m.rowCount(); ++line) {
        QStringList cells;
        for (int column = 0; column < 6; ++column)
            cells << (m.value(line, column).isNull() ? QStringLiteral("-") : m.value(line, column).toString());
        out << cells.join(u' ');
    }
    return out;
}

} // namespace

TEST(MergedRowSource, FoldsRowsOfOneKeyWithinTheirGroupInTheKeysOrder)
{
    // Group 1 comes in another order than its key (the query sorted it by a column the line
    // does not show): codes compare as numbers, 9 before 10; NULL comes last.
    const auto source = rows({
        {i(1), i(10), t("DEZ"), n(2), n(5), n(2.5), t("08:00")},
        {i(1), i(9), t("NOVE"), n(1), n(1), n(1), t("08:00")},
        {i(1), i(10), t("DEZ"), n(1), n(0.5), n(0.5), t("09:00")},
        {i(1), V(), V(), n(4), n(4), n(1), t("08:00")},
        {i(1), i(9), t("NOVE"), n(2), n(1), n(0.5), t("10:00")},
        {i(2), i(10), t("DEZ"), n(3), n(3.1), n(1.033), t("08:00")}, // same key, other group
    });
    const MergedRowSource merged(source, layout(merge));
    EXPECT_EQ(lines(merged), QStringList({"1 9 NOVE 3 2 0.667", "1 10 DEZ 3 5.5 1.833", "1 - - 4 4 1",
                                          "2 10 DEZ 3 3.1 1.033"}));
    EXPECT_EQ(merged.sourceRows(0), QVector<int>({1, 4}));
    EXPECT_EQ(merged.sourceRows(1), QVector<int>({0, 2}));
    EXPECT_EQ(merged.keyColumns(), QVector<int>({1, 2}));
    // A column neither added nor in the key reads the line's first row.
    EXPECT_EQ(merged.value(1, 6).toString(), "08:00");
}

TEST(MergedRowSource, ALineOfOneRowIsThatRowAsTheQueryGaveIt)
{
    // The query's own average is kept, not worked out again.
    const auto source = rows({{i(1), i(7), t("SETE"), n(3), n(10), n(3.334), t("x")}});
    const MergedRowSource merged(source, layout(merge));
    ASSERT_EQ(merged.rowCount(), 1);
    EXPECT_EQ(merged.value(0, 5).toDouble(), 3.334);
    EXPECT_EQ(merged.value(0, 3).type(), V::Type::Double);
}

TEST(MergedRowSource, RowsThatCancelOutPrintNothingAndAZeroQuantityKeepsItsValueWithoutAverage)
{
    const auto source = rows({
        // A requisition and its return at other moments: nothing is left.
        {i(1), i(1), t("A"), n(10), n(50), n(5), t("08:00")},
        {i(1), i(1), t("A"), n(-10), n(-50), n(5), t("09:00")},
        // Tenths that cancel out in binary leave no residue either.
        {i(1), i(2), t("B"), n(0.1), n(0.3), n(3), t("08:00")},
        {i(1), i(2), t("B"), n(0.2), n(0.6), n(3), t("09:00")},
        {i(1), i(2), t("B"), n(-0.3), n(-0.9), n(3), t("10:00")},
        // The same quantity back at another unit value: the value stays, the average has nothing
        // to divide by.
        {i(1), i(3), t("C"), n(10), n(50), n(5), t("08:00")},
        {i(1), i(3), t("C"), n(-10), n(-40), n(4), t("09:00")},
        // A value the database could not work out (NULL) adds nothing; NULL alone stays NULL.
        {i(1), i(4), t("D"), n(1), V(), V(), t("08:00")},
        {i(1), i(4), t("D"), n(1), V(), V(), t("09:00")},
        {i(1), i(5), t("E"), n(1), V(), V(), t("08:00")},
        {i(1), i(5), t("E"), n(1), n(6), n(6), t("09:00")},
    });
    const MergedRowSource merged(source, layout(merge));
    EXPECT_EQ(lines(merged), QStringList({"1 3 C 0 10 -", "1 4 D 2 - -", "1 5 E 2 6 3"}));
}

TEST(MergedRowSource, ASourceThatChangedSinceLeavesNoLines)
{
    const auto source = rows({{i(1), i(1), t("A"), n(1), n(1), n(1), t("x")}});
    const MergedRowSource merged(source, layout(merge));
    EXPECT_EQ(merged.rowCount(), 1);
    source->addRow({i(1), i(2), t("B"), n(1), n(1), n(1), t("x")});
    EXPECT_EQ(merged.rowCount(), 0);
}

TEST(MergedRowSource, TheDeclarationNeedsAKeyAndAWholeAverage)
{
    EXPECT_TRUE(layout(merge).merge.key == QStringList({"K", "N"}));
    EXPECT_EQ(layout(merge).merge.averageDecimals, 3);
    for (const char *bad : {R"({"sum": ["Q"]})", R"({"key": []})",
                            R"({"key": ["K"], "average": {"field": "M", "of": "S"}})"})
        EXPECT_THROW(layout(bad), LayoutError) << bad;
}
