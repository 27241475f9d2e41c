#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where a window opens among others of its kind already open: one step down and right of any that
// stands exactly where it would, so that a second one never hides the first; back to the area's
// top-left corner when the steps would take it past the area's bottom or right.
QPoint cascadedPosition(const QRect &window, const QList<QRect> &others, const QRect &available, int step = 24);
