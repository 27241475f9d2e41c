#pragma once

#include "Layout.h"
#include "RowSource.h"

#include <QHash>
#include <QVector>

namespace report {

// Running sums of the columns that total items name: one set per group level (reset when that group
// starts) and one for the whole report. NULL adds nothing.
class TotalAccumulator
{
public:
    TotalAccumulator(const Layout &layout, const RowSource &rows);

    int reportLevel() const { return m_levels - 1; }
    void reset(int level);
    void add(int row);
    double sum(int level, const QString &column) const;

    // Every level's sums, one level after another: what a page checkpoint keeps of the totals.
    void saveTo(QVector<double> &sums) const;
    void restore(const QVector<double> &sums);

private:
    const RowSource &m_rows;
    int m_levels = 1;
    QHash<QString, int> m_slotOfColumn; // upper-case column name -> index into a level's sums
    QVector<int> m_sourceColumn;        // per slot, the row column (-1 when absent)
    QVector<QVector<double>> m_sums;    // [level][slot]
};

} // namespace report
