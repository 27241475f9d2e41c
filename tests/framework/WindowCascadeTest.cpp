/*
 * Checks the position that cascadedPosition picks for a new window, given the rectangles already
 * open and the area it has to fit in.
 */
#include "framework/WindowCascade.h"

#include <gtest/gtest.h>

// Report screens opened one after another without the modal flag: none hides another.
TEST(WindowCascade, StepsPastTheWindowsStandingWhereItWouldOpen)
{
    const QRect area(0, 0, 1024, 768);
    const QRect window(200, 100, 600, 500);
    struct Case
    {
        QList<QRect> others;
        QPoint expected;
        const char *why;
    };
    // In the last case (400, 250) is taken, so the next try is (424, 274). Its bottom would lie at
    // 274 + 500 = 774, past 768, so the search restarts at (0, 0), finds that taken and ends at
    // (24, 24).
    const Case cases[] = {
        {{}, {200, 100}, "alone: where it would open"},
        {{QRect(0, 0, 600, 500)}, {200, 100}, "another elsewhere"},
        {{window}, {224, 124}, "one on the spot"},
        {{window, window.translated(24, 24)}, {248, 148}, "two cascaded already"},
        {{QRect(400, 250, 600, 500), QRect(0, 0, 600, 500)}, {24, 24}, "past the bottom: back to the corner, which is taken too"},
    };
    for (const Case &c : cases) {
        const QRect start = c.others.size() == 2 && c.others[0].topLeft() == QPoint(400, 250) ? QRect(400, 250, 600, 500) : window;
        EXPECT_EQ(cascadedPosition(start, c.others, area), c.expected) << c.why;
    }
}
