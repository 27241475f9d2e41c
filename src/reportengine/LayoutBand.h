#pragma once

#include "LayoutItem.h"

#include <QVector>

namespace report {

// A band of fixed height; its items are placed relative to its top.
struct LayoutBand
{
    qreal height = 0;
    QVector<LayoutItem> items;
};

} // namespace report
