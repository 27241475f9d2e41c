#pragma once

#include "BandRef.h"

namespace report {

// A band as it landed on a page: which band, where (millimetres from the page's top edge; it spans
// the printable width) and for which printed row. Recorded only when a page is laid out again to be
// pointed at, never by the pass or by painting.
struct PlacedBand
{
    BandRef band;
    qreal topMm = 0;
    qreal heightMm = 0;
    int row = -1; // the printed row (a summary's line) the band was placed for; -1 for none

    bool contains(qreal yMm) const { return yMm >= topMm && yMm < topMm + heightMm; }
};

} // namespace report
