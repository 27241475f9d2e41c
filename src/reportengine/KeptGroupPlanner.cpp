#include "KeptGroupPlanner.h"

#include <QVector>

#include <algorithm>

namespace report {

KeptGroupPlanner::KeptGroupPlanner(const Layout &layout, const RowSource &rows, const GroupBreaks &breaks)
{
    const int groupCount = int(layout.groups.size());
    const int rowCount = rows.rowCount();
    QVector<int> keptLevels;
    for (int level = 0; level < groupCount; ++level)
        if (layout.groups[level].keepTogether)
            keptLevels.append(level);
    if (keptLevels.isEmpty() || rowCount == 0)
        return;

    // Headers of the groups starting at a row and footers of those ending after it, counted only
    // from `level` inwards: the bands that belong to a group of that level.
    const auto headers = [&](int from, int level) {
        qreal h = 0;
        for (int g = std::max(from, level); g < groupCount; ++g)
            h += layout.groups[g].header.height;
        return h;
    };
    const auto footers = [&](int from, int level) {
        qreal h = 0;
        for (int g = std::max(from, level); g < groupCount; ++g)
            h += layout.groups[g].footer.height;
        return h;
    };

    QVector<int> startRow(groupCount, -1);
    int breakHere = 0;
    for (int row = 0; row < rowCount; ++row) {
        const int breakNext = row + 1 < rowCount ? breaks.firstBreakLevel(row + 1) : 0;
        for (int level : keptLevels) {
            if (breakHere <= level)
                startRow[level] = row;
            qreal &height = m_heights[key(level, startRow[level])];
            height += headers(breakHere, level) + layout.detail.height + footers(breakNext, level);
        }
        breakHere = breakNext;
    }
}

} // namespace report
