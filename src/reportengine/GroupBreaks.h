#pragma once

#include "Layout.h"
#include "RowSource.h"

#include <QVector>

namespace report {

// Tells where groups start: at the first row, and wherever a break field differs from the row before.
class GroupBreaks
{
public:
    GroupBreaks(const Layout &layout, const RowSource &rows);

    // The outermost group level that starts at `row` (0 at the first row); the number of groups
    // when none does. A group starting makes every group inside it start too.
    int firstBreakLevel(int row) const;

    static bool sameBreakValue(const db::Variant &a, const db::Variant &b);

private:
    const RowSource &m_rows;
    QVector<int> m_breakColumns; // -1: column absent, so that group never breaks after the first row
};

} // namespace report
