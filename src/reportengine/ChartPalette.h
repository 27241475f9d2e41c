#pragma once

#include "DisplayShape.h"

#include <QColor>

namespace report {

// The charts' colours: the Okabe–Ito set, which readers with any common colour-vision deficiency
// tell apart, each with its own hatching and lightness so that grey print keeps them apart too.
struct ChartPalette
{
    struct Swatch
    {
        QColor fill;
        Hatch hatch;
    };

    // The stack layers of the month chart, largest group first; the rest always in `rest`.
    static Swatch series(int index);
    static Swatch rest() { return {QColor(0xDD, 0xDD, 0xDD), Hatch::Cross}; }
    static Swatch bar() { return {QColor(0x00, 0x72, 0xB2), Hatch::None}; }
    static Swatch restBar() { return {QColor(0xBB, 0xBB, 0xBB), Hatch::Forward}; }
    // The cumulative share line.
    static QColor pareto() { return QColor(0xD5, 0x5E, 0x00); }
    static QColor grid() { return QColor(0xC8, 0xC8, 0xC8); }
};

} // namespace report
