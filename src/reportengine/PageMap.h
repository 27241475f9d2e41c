#pragma once

#include "GroupMark.h"
#include "PageCheckpoint.h"

#include <QSizeF>
#include <QVector>

namespace report {

// What pagination keeps of a report: a checkpoint for each page, from which the page is laid out
// again when it is painted, and the group marks of the outline. Its size grows with the number of
// pages by a few dozen bytes each, never by the pages' contents.
struct PageMap
{
    QSizeF pageSizeMm{210, 297};
    QVector<PageCheckpoint> pages;
    QVector<GroupMark> groupMarks;
    int rowCount = 0; // the rows paginated, so pages are not laid out from rows that changed since
};

} // namespace report
