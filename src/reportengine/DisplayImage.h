#pragma once

#include "BandRef.h"

#include <QImage>
#include <QRectF>
#include <QString>

namespace report {

// A picture stretched into its box. Every page shares the one QImage, so a PDF embeds it once.
struct DisplayImage
{
    QRectF rectMm;
    QImage image;
    QString source;
    BandRef band;
};

} // namespace report
