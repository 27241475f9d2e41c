#pragma once

#include "BandRef.h"

#include <QLineF>

namespace report {

// A rule on a page, in millimetres from the page corner.
struct DisplayLine
{
    QLineF lineMm;
    qreal widthPt = 0.75;
    BandRef band;
};

} // namespace report
