/*
 * Checks how a number too wide for its box is made to show whole. First comes the test that tells
 * numbers from words, then a table of boxes with free room on either side, each passed to the
 * fitting and compared by font size, box width, fixed edge and baseline.
 */
#include "reportengine/NumberFit.h"

#include <gtest/gtest.h>

using report::DisplayText;
using report::FontStyle;
using report::NumberFit;

namespace {

TEST(NumberFit, TellsNumbersFromWords)
{
    for (const char *number : {"3101002", "-1.234,50", "0,00", "05/03/2024", "(12)", "12 - 15"})
        EXPECT_TRUE(NumberFit::readsAsNumber(QString::fromUtf8(number))) << number;
    // Digits alone do not make a number: a letter anywhere in these texts rules it out, and so
    // does having no digit at all.
    for (const char *word : {"", "-", "CABO 2,5 MM", "(0) - <Todos>", "NF12"})
        EXPECT_FALSE(NumberFit::readsAsNumber(QString::fromUtf8(word))) << word;
}

// A seven-digit commitment code at 7 points is 9.6 mm wide.
TEST(NumberFit, GrowsIntoFreeRoomThenShrinksThenGrowsRatherThanCut)
{
    report::TextMeasure measure;
    const FontStyle seven{7, false, false};
    const QString code = QStringLiteral("3101002");
    const qreal natural = measure.widthMm(code, seven);
    // The table below is worked out from this width, so a font that measures differently stops the
    // test here.
    ASSERT_NEAR(natural, 9.6, 0.2);

    struct Case
    {
        const char *name;
        QString text;
        qreal boxWidth;
        Qt::Alignment alignment;
        qreal roomLeft, roomRight;
        qreal pointSize;   // expected size
        bool grewBeyondRoom;
    };
    // With 9.6 mm of text, a box of 8.2 plus 2.4 of room holds it at 7 points. A box of 7.7 plus
    // 1.5 gives 9.2, so the size drops to about 7 x 9.2 / 9.6, or 6.7.
    const Case cases[] = {
        {"fits as it is", code, 12, Qt::AlignRight, 0, 0, 7, false},
        {"room enough on the left", code, 8.2, Qt::AlignRight, 2.4, 0, 7, false},
        {"room on the wrong side only", code, 8.5, Qt::AlignRight, 0, 5, 6.1, false},
        {"partly room, then smaller", code, 7.7, Qt::AlignRight, 1.5, 0, 6.6, false},
        {"left-aligned grows right", code, 8.2, Qt::AlignLeft, 0, 2.4, 7, false},
        {"too long even at the minimum", QStringLiteral("1.234.567.890,00"), 8.2, Qt::AlignRight, 0.5, 0, 6.0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DisplayText t;
        t.text = c.text;
        t.font = seven;
        t.alignment = c.alignment;
        t.clip = true;
        t.rectMm = QRectF(50, 100, c.boxWidth, 3.2);
        const QRectF design = t.rectMm;
        NumberFit::fit(t, measure, c.roomLeft, c.roomRight);

        EXPECT_NEAR(t.font.pointSize, c.pointSize, 0.15);
        EXPECT_LE(measure.widthMm(t.text, t.font), t.rectMm.width() + 1e-6) << "shown whole";
        // The box keeps the edge it is aligned to, and the text its baseline.
        if (c.alignment & Qt::AlignRight)
            EXPECT_DOUBLE_EQ(t.rectMm.right(), design.right());
        else
            EXPECT_DOUBLE_EQ(t.rectMm.left(), design.left());
        // A smaller font has a smaller ascent, so the top must move down by the difference.
        EXPECT_NEAR(t.rectMm.top() + measure.ascentMm(t.font), design.top() + measure.ascentMm(seven), 1e-9);
        const qreal room = c.alignment & Qt::AlignRight ? c.roomLeft : c.roomRight;
        // Growing past the free room is accepted only when the smallest size still does not fit.
        EXPECT_EQ(t.rectMm.width() > design.width() + room + 1e-6, c.grewBeyondRoom);
    }
}

} // namespace
