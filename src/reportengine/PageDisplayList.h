#pragma once

#include "DisplayPage.h"
#include "GroupMark.h"

#include <QSizeF>
#include <QVector>

namespace report {

// The paginated report: plain data, produced once and painted on demand.
struct PageDisplayList
{
    QSizeF pageSizeMm{210, 297};
    QVector<DisplayPage> pages;
    QVector<GroupMark> groupMarks; // the preview's outline
};

} // namespace report
