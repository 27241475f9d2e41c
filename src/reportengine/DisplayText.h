#pragma once

#include "BandRef.h"
#include "FontStyle.h"

#include <QColor>
#include <QRectF>
#include <QString>

namespace report {

// A text positioned on a page, already formatted. Rectangles are millimetres from the page corner.
struct DisplayText
{
    QRectF rectMm;
    QString text;
    QString source; // the layout item's name: column, slot or caption
    FontStyle font;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor background;
    bool clip = false;
    BandRef band;
};

} // namespace report
