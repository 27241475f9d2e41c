#include "NumberFit.h"

#include <algorithm>
#include <cmath>

namespace report {

bool NumberFit::readsAsNumber(const QString &text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c.isLetter())
            return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

namespace {

constexpr qreal epsilon = 1e-6;

// Widens `box` by `extra` on the side away from the alignment; a centred text takes half from each side.
void grow(QRectF &box, Qt::Alignment alignment, qreal extra)
{
    if (alignment & Qt::AlignRight)
        box.setLeft(box.left() - extra);
    else if (alignment & Qt::AlignHCenter)
        box.adjust(-extra / 2, 0, extra / 2, 0);
    else
        box.setRight(box.right() + extra);
}

qreal freeRoom(Qt::Alignment alignment, qreal roomLeft, qreal roomRight)
{
    if (alignment & Qt::AlignRight)
        return roomLeft;
    if (alignment & Qt::AlignHCenter)
        return 2 * std::min(roomLeft, roomRight);
    return roomRight;
}

} // namespace

void NumberFit::fit(DisplayText &text, TextMeasure &measure, qreal roomLeft, qreal roomRight)
{
    QRectF &box = text.rectMm;
    const qreal width = measure.widthMm(text.text, text.font);
    if (width <= box.width() + epsilon)
        return;
    const qreal room = std::max(0.0, freeRoom(text.alignment, roomLeft, roomRight));
    grow(box, text.alignment, std::min(width - box.width(), room));
    if (width <= box.width() + epsilon)
        return;

    // Widths scale with the size; a tenth of a point down keeps the result inside the box.
    FontStyle smaller = text.font;
    const qreal fitting = std::floor(text.font.pointSize * box.width() / width * 10) / 10;
    smaller.pointSize = std::min(text.font.pointSize, std::max(minimumPointSize, fitting));
    box.translate(0, measure.ascentMm(text.font) - measure.ascentMm(smaller));
    text.font = smaller;

    const qreal shrunk = measure.widthMm(text.text, smaller);
    if (shrunk > box.width() + epsilon)
        grow(box, text.alignment, shrunk - box.width());
}

} // namespace report
