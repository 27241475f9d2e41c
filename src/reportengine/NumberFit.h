#pragma once

#include "DisplayText.h"
#include "TextMeasure.h"

namespace report {

// A number must never print cut: cut at its box, "3101002" reads "101002", another valid-looking
// code. A text that reads as a number and is wider than its box first grows on the side away from
// its alignment, into the free room up to its neighbour; then it is set smaller, on the baseline it
// had, down to a legible minimum; a number still too wide at that size grows further, over its
// neighbour's room, rather than lose a digit.
class NumberFit
{
public:
    static constexpr qreal minimumPointSize = 6.0;

    // Digits with separators, signs or blanks, and no letter: a code, an amount, a date.
    static bool readsAsNumber(const QString &text);

    // Sets `text`'s font and box so that it shows whole. `roomLeft` and `roomRight` are the free
    // millimetres beside its box.
    static void fit(DisplayText &text, TextMeasure &measure, qreal roomLeft, qreal roomRight);
};

} // namespace report
