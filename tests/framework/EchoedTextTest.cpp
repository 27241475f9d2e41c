/*
 * Checks that typed text is made fit to show: control and direction characters become escapes, and
 * long text is cut with an ellipsis.
 */
#include "framework/EchoedText.h"

#include <gtest/gtest.h>

TEST(EchoedText, EscapesControlsAndCutsLongTextsWithoutSplittingACharacter)
{
    const struct { QString typed; QString shown; } cases[] = {
        {"Almoxarifado Central", "Almoxarifado Central"},
        {"1\r", "1\\r"},
        {"a\nb\tc", "a\\nb\\tc"},
        {QString("x") + QChar(0x1B) + "[2J", "x\\x1B[2J"},
        {QString("abc") + QChar(0x202E) + "fed", "abc\\u202Efed"}, // a right-to-left override
        {QString(61, u'a'), QString(60, u'a') + QChar(0x2026)},
        {QString(60, u'a'), QString(60, u'a')},
    };
    for (const auto &c : cases)
        EXPECT_EQ(echoedText(c.typed), c.shown) << c.typed.toStdString();

    // With a limit of 3 the cut would fall between the emoji's two units, so the result keeps four
    // units before the ellipsis.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xA6"); // one character, two UTF-16 units
    EXPECT_EQ(echoedText(QString(2, u'a') + emoji + "b", 3), QString(2, u'a') + emoji + QChar(0x2026));
}
