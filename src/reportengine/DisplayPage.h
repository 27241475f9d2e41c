#pragma once

#include "DisplayImage.h"
#include "DisplayLine.h"
#include "DisplayShape.h"
#include "DisplayText.h"

#include <QVector>

namespace report {

// Everything one page shows, ready to paint.
struct DisplayPage
{
    int number = 0; // printed page number, from 1
    QVector<DisplayText> texts;
    QVector<DisplayLine> lines;
    QVector<DisplayImage> images;
    QVector<DisplayShape> shapes; // charts; painted first, under the rules and texts
};

} // namespace report
