#pragma once

#include "LayoutBand.h"
#include "LayoutGroup.h"
#include "LineMerge.h"

#include <QSizeF>
#include <QString>
#include <QVector>

namespace report {

// A band report definition: the page, its bands and groups. Plain data, loaded by LayoutLoader.
struct Layout
{
    QString name;
    QSizeF pageSizeMm{210, 297};
    qreal marginMm = 6.35;       // top, left and right
    qreal bottomMarginMm = 6.35;
    // Two-pass layouts measure their kept-together groups before placing anything.
    int passes = 1;

    LayoutBand pageHeader;
    QVector<LayoutGroup> groups; // outermost first
    LayoutBand detail;
    // Summary layouts print one detail line per key shown; empty: one per row.
    LineMerge merge;
    LayoutBand summary;
    LayoutBand pageFooter;

    qreal printableWidth() const { return pageSizeMm.width() - 2 * marginMm; }
    qreal bodyTop() const { return marginMm + pageHeader.height; }
    qreal bodyBottom() const { return pageSizeMm.height() - bottomMarginMm - pageFooter.height; }
    int groupIndex(const QString &groupName) const
    {
        for (int i = 0; i < groups.size(); ++i)
            if (groups[i].name == groupName)
                return i;
        return -1;
    }
};

} // namespace report
