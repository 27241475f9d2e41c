#pragma once

#include "DisplayPage.h"
#include "GroupMark.h"

#include <QString>
#include <QVector>

namespace report {

// One group of the report for the preview's outline: its label as printed on its first header
// ("Família: FERRAGENS"), its level and the page where it starts.
struct OutlineEntry
{
    QString label;
    int level = 0;
    int page = 0; // from 0
    qreal topMm = 0; // the header's top on its page
};

// The report's groups in order, read from the marks the paginator left where each group's first
// header landed; a tree, as each entry belongs to the last entry of a lower level before it.
class GroupOutline
{
public:
    static QVector<OutlineEntry> entries(const QVector<GroupMark> &marks);

    // The first line of the header `mark` points at, its texts left to right: what the paginator
    // stores as the mark's label while the page is at hand.
    static QString headerLabel(const DisplayPage &page, const GroupMark &mark);
};

} // namespace report
