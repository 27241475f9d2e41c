#include "WindowCascade.h"

QPoint cascadedPosition(const QRect &window, const QList<QRect> &others, const QRect &available, int step)
{
    QRect at = window;
    const auto taken = [&others](QPoint corner) {
        for (const QRect &o : others)
            if (o.topLeft() == corner)
                return true;
        return false;
    };
    // At most one step per window open, so that a full area cannot keep it looking for ever.
    for (qsizetype tries = 0; taken(at.topLeft()) && tries <= others.size(); ++tries) {
        at.translate(step, step);
        if (!available.isEmpty() && (at.bottom() > available.bottom() || at.right() > available.right()))
            at.moveTopLeft(available.topLeft());
    }
    return at.topLeft();
}
