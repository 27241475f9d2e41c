#pragma once

#include "BandHit.h"
#include "Layout.h"
#include "PlacedBand.h"
#include "RowSource.h"

#include <QPointF>
#include <QStringList>

#include <optional>

namespace report {

// Which band a point on a page falls on, from the bands of that page as they were placed. Pure: the
// page is laid out again by the caller (Paginator::placedBands), nothing here paints or keeps pages.
class BandHitTest
{
public:
    // The body band under `pointMm`; none in the margins, between bands, or on the page header and
    // footer (they stand for no row).
    static std::optional<PlacedBand> bandAt(const QVector<PlacedBand> &bands, const Layout &layout, QPointF pointMm);

    // The columns whose values single out what `band` stands for: a group header or footer, the
    // break fields of its group and the groups around it; a detail line, every group's break field
    // and then the line's key (`LineMerge`); nothing for the summary.
    static QStringList keyColumns(const Layout &layout, BandRef band);

    // `placed` with the values of its key columns read from `rows` (the printed rows).
    static BandHit hit(const PlacedBand &placed, const Layout &layout, const RowSource &rows);
};

} // namespace report
