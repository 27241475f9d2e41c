/*
 * Checks that a caption is shortened to a width in millimetres, with one TextMeasure doing both
 * the cutting and the check of the result. A list of codes joined by a separator should keep whole
 * codes and end with the count of those left out, while a text without a list is cut at a letter
 * and ends in "…". A second test narrows the room in small steps to see where a letter may be cut.
 */
#include "QStringPrinter.h"

#include "reportengine/CaptionFit.h"

#include <QStringList>

#include <gtest/gtest.h>

using report::CaptionFit;
using report::FontStyle;

namespace {

// Joins count consecutive numbers: codes(12, 3) gives "12 - 13 - 14".
QString codes(int first, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::number(first + i);
    return out.join(QStringLiteral(" - "));
}

// The cost-object caption sits 29.9 mm into a printable width of 197.3 mm: 167.4 mm of room.
TEST(CaptionFit, StaysInsideItsRoomCountingTheCodesLeftOut)
{
    report::TextMeasure measure;
    const FontStyle font{8, false, false};
    const QString separator = QStringLiteral(" - ");
    struct Case
    {
        const char *name;
        QString text;
        qreal width;
        QString separator;
        QString expectedStart, expectedEnd;
    };
    const Case cases[] = {
        {"fits as it is", codes(12, 3), 167.4, separator, "12 - 13 - 14", "12 - 13 - 14"},
        {"29 codes: whole codes and the count", codes(31001, 29), 167.4, separator, "31001 - 31002 - ", ")"},
        {"room for the count only", codes(31001, 29), 12, separator, "… (+29)", "… (+29)"},
        {"one code with its description is shortened as a text",
         "12 - " + QString(60, u'A'), 60, separator, "12 - AAA", "A…"},
        {"a text without a list", QString(80, u'B'), 60, QString(), "BBB", "B…"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString fitted = CaptionFit::fit(c.text, c.width, font, c.separator, measure);
        // The small tolerance absorbs floating-point error when a text fills its room almost
        // exactly.
        EXPECT_LE(measure.widthMm(fitted, font), c.width + 1e-6);
        EXPECT_TRUE(fitted.startsWith(c.expectedStart)) << fitted.toStdString();
        EXPECT_TRUE(fitted.endsWith(c.expectedEnd)) << fitted.toStdString();
    }

    // The codes shown and the count add up to the list, and one more code would not fit.
    const QString fitted = CaptionFit::fit(codes(31001, 29), 167.4, font, separator, measure);
    const QStringList parts = fitted.split(separator);
    // The mark "… (+n)" is itself the last part of the split, so it is not counted among the codes
    // shown.
    const int shown = int(parts.size()) - 1;
    ASSERT_TRUE(parts.last().startsWith(QStringLiteral("… (+")));
    EXPECT_EQ(parts.last(), QStringLiteral("… (+%1)").arg(29 - shown));
    EXPECT_EQ(parts.mid(0, shown).join(separator), codes(31001, shown));
    // Showing one more code leaves 29 - (shown + 1), hence 28 - shown in the count.
    const QString oneMore = codes(31001, shown + 1) + separator + QStringLiteral("… (+%1)").arg(28 - shown);
    EXPECT_GT(measure.widthMm(oneMore, font), 167.4);
}

// A letter written with a combining accent (E + U+0301) loses both or neither, whatever the room.
TEST(CaptionFit, ElisionNeverSplitsALetterFromItsAccent)
{
    report::TextMeasure measure;
    const FontStyle font{7, false, false};
    QString decomposed;
    for (int i = 0; i < 20; ++i)
        decomposed += QStringLiteral("E\u0301");
    for (qreal width = 2; width < 30; width += 0.25) {
        const QString fitted = CaptionFit::elide(decomposed, width, font, measure);
        ASSERT_TRUE(fitted.endsWith(QStringLiteral("…"))) << width;
        // Without the "…", the text is made of pairs of E and accent, so an odd length means an E
        // has lost its accent.
        EXPECT_EQ(fitted.chopped(1).size() % 2, 0) << fitted.toStdString();
    }
    EXPECT_EQ(CaptionFit::elide(QStringLiteral("MARIA"), 30, font, measure), QStringLiteral("MARIA"));
}

} // namespace
