/*
 * Computes a text's left edge per alignment: 50 wide, right-aligned in a rect from 0, 100 wide,
 * margin 2, gives 47.
 */
#include "framework/NumEditLayout.h"

int NumEditLayout::textLeft(Qt::Alignment alignment, const QRect &rect, int textWidth, int marginX)
{
    if (alignment & Qt::AlignRight)
        return rect.left() + rect.width() - textWidth - marginX - 1;
    if (alignment & Qt::AlignHCenter)
        return (rect.left() + rect.left() + rect.width() - textWidth) / 2;
    return rect.left() + marginX;
}
