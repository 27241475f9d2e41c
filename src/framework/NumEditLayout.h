#pragma once

#include <QRect>
#include <Qt>

// Where the numeric edit draws its formatted value when it has no focus, kept apart from painting.
class NumEditLayout
{
public:
    // Left edge of a text `textWidth` wide in `rect`, `marginX` from the side it is aligned to.
    static int textLeft(Qt::Alignment alignment, const QRect &rect, int textWidth, int marginX);
};
