#pragma once

#include "BandRef.h"
#include "dataaccess/Variant.h"

#include <QPair>
#include <QRectF>
#include <QString>
#include <QVector>

namespace report {

// What a point on a page falls on: the band, its printed row and the values that single out what
// the band stands for (a group's break fields, a line's key), in the order of the groups.
struct BandHit
{
    BandRef band;
    int row = -1;   // the printed row (a summary's line)
    QRectF rectMm;  // the band across the printable width
    QVector<QPair<QString, db::Variant>> keys; // column name -> value
};

} // namespace report
