/*
 * Checks the clock comparison around its limit of three hours either way.
 */
#include "shell/ClockCheck.h"

#include <gtest/gtest.h>

TEST(ClockCheck, ThreeHoursEitherWayToTheSecondPasses)
{
    const QDateTime local(QDate(2026, 12, 15), QTime(10, 0, 0));
    struct Case { qint64 offsetSecs; bool agree; };
    // The limit itself passes: 10800 seconds agree, 10803 do not. With 26 hours the server reads
    // 12:00 the next day, which comparing times of day alone would accept.
    const Case cases[] = {{0, true},      {3 * 3600, true},      {-3 * 3600, true},
                          {3 * 3600 + 3, false}, {-3 * 3600 - 3, false}, {26 * 3600, false}};
    for (const Case &c : cases)
        EXPECT_EQ(clocksAgree(local.addSecs(c.offsetSecs), local), c.agree) << c.offsetSecs;
}
