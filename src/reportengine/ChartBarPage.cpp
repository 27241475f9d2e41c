#include "ChartBarPage.h"

#include "BandReport.h"
#include "ComparedRowSource.h"
#include "MergedRowSource.h"

#include <algorithm>

namespace report {

int chartBarPage(const PageMap &map, bool grouped, const ChartBar &bar)
{
    if (bar.group < 0 || map.pages.isEmpty())
        return -1;
    if (grouped) {
        int ordinal = 0;
        for (const GroupMark &mark : map.groupMarks)
            if (mark.level == 0 && ordinal++ == bar.group)
                return mark.page;
        return -1;
    }
    // A page's checkpoint names the row whose bands opened it: the row's line is on the last page
    // opened at or before that row.
    int page = 0;
    for (int i = 0; i < map.pages.size() && map.pages[i].row <= bar.firstRow; ++i)
        page = i;
    return page;
}

int chartBarPage(const BandReport &report, const ChartBar &bar)
{
    ChartBar line = bar;
    if (const auto compared = std::dynamic_pointer_cast<const ComparedRowSource>(report.rowSource()))
        line.firstRow = std::max(0, compared->lineOfPeriodRow(bar.firstRow));
    else if (const auto merged = std::dynamic_pointer_cast<const MergedRowSource>(report.printedRows()))
        line.firstRow = std::max(0, merged->lineOf(bar.firstRow));
    return chartBarPage(report.pageMap(), !report.layout().groups.isEmpty(), line);
}

} // namespace report
