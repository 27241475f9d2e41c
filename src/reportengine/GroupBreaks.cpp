/*
 * Finds where groups start by comparing a row's break columns with those of the row before,
 * outermost level first, so the first difference met is the outermost group to restart.
 */
#include "GroupBreaks.h"

namespace report {

GroupBreaks::GroupBreaks(const Layout &layout, const RowSource &rows) : m_rows(rows)
{
    for (const LayoutGroup &g : layout.groups)
        m_breakColumns.append(rows.columnIndex(g.breakField));
}

int GroupBreaks::firstBreakLevel(int row) const
{
    if (row == 0)
        return 0;
    for (int level = 0; level < m_breakColumns.size(); ++level) {
        const int column = m_breakColumns[level];
        if (column >= 0 && !sameBreakValue(m_rows.value(row - 1, column), m_rows.value(row, column)))
            return level;
    }
    // One past the innermost level, so a loop from this result up to the group count runs zero
    // times.
    return int(m_breakColumns.size());
}

bool GroupBreaks::sameBreakValue(const db::Variant &a, const db::Variant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // The same number may arrive as an integer in one row and a decimal in the next.
    if (a.isNumber() && b.isNumber())
        return a.toDouble() == b.toDouble();
    if (a.type() == db::Variant::Type::Date && b.type() == db::Variant::Type::Date)
        return a == b;
    return a.toString() == b.toString();
}

} // namespace report
