#pragma once

#include "BandRef.h"

#include <QColor>
#include <QPolygonF>
#include <QRectF>

namespace report {

// Lines drawn across a filled area, so that areas stay apart in grey print and for readers who
// cannot tell their colours apart. Spaced in millimetres: the same on screen and paper.
enum class Hatch { None, Forward, Backward, Horizontal, Vertical, Cross };

// A filled rectangle or an open polyline of a chart, in millimetres from the page corner.
struct DisplayShape
{
    enum class Kind { Rect, Polyline };

    Kind kind = Kind::Rect;
    QRectF rectMm;      // Rect
    QPolygonF pointsMm; // Polyline; each point also gets a dot when `dotMm` > 0
    QColor fill;        // invalid: no fill
    Hatch hatch = Hatch::None;
    QColor stroke;      // invalid: no outline
    qreal strokePt = 0.5;
    bool dashed = false;
    qreal dotMm = 0;
    BandRef band;
};

} // namespace report
