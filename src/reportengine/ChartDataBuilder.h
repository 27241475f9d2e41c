#pragma once

#include "ChartData.h"
#include "Layout.h"
#include "RowSource.h"

namespace report {

// Builds a report's chart data from its rows in one pass, with the same group breaks its pages
// use: each first-level group (the outermost group, or the detail line's first field in a layout
// without groups) with its value total, the largest `topBars` as bars and the rest as one; and the
// value per month of the period for the largest `topSeries` groups and the rest.
class ChartDataBuilder
{
public:
    static constexpr int topBars = 12;
    static constexpr int topSeries = 5;

    static ChartData build(const Layout &layout, const RowSource &rows);

    // The column whose change starts a first-level group, the column its name is read from, and
    // what the groups are called; empty when the layout has nothing to chart.
    struct Columns
    {
        QString key;
        QString label;
        QString subject;
    };
    static Columns columnsFor(const Layout &layout);

    // "Demais (N)".
    static QString othersLabel(int count);
};

} // namespace report
