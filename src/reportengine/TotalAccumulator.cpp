/*
 * Finds the columns that the group bands and the summary total, gives each a slot, and keeps one
 * set of sums per level with the same slots in each. A row is added to all levels at once, so a
 * level's sums cover the rows since its own last reset. A group's reset must therefore come before
 * its first row is added.
 */
#include "TotalAccumulator.h"

#include <algorithm>

namespace report {

namespace {

void collectTotals(const LayoutBand &band, QStringList &columns)
{
    const auto collect = [&columns](const QString &name) {
        if (!columns.contains(name.toUpper()))
            columns.append(name.toUpper());
    };
    for (const LayoutItem &item : band.items) {
        if (item.kind == LayoutItem::Kind::Total) {
            collect(item.name);
        } else if (item.kind == LayoutItem::Kind::Change) {
            // A change item needs two sums: its own column's and that of the column it is set
            // against.
            collect(item.name);
            collect(item.against);
        }
    }
}

} // namespace

TotalAccumulator::TotalAccumulator(const Layout &layout, const RowSource &rows)
    : m_rows(rows), m_levels(int(layout.groups.size()) + 1)
{
    QStringList columns;
    for (const LayoutGroup &g : layout.groups) {
        collectTotals(g.header, columns);
        collectTotals(g.footer, columns);
    }
    collectTotals(layout.summary, columns);
    for (int i = 0; i < columns.size(); ++i) {
        m_slotOfColumn.insert(columns[i], i);
        m_sourceColumn.append(rows.columnIndex(columns[i]));
    }
    m_sums.fill(QVector<double>(columns.size(), 0.0), m_levels);
}

void TotalAccumulator::reset(int level)
{
    m_sums[level].fill(0.0);
}

void TotalAccumulator::add(int row)
{
    for (int slot = 0; slot < m_sourceColumn.size(); ++slot) {
        const int column = m_sourceColumn[slot];
        // An absent column keeps its slot but adds nothing, so its sum stays 0.
        if (column < 0)
            continue;
        const db::Variant &v = m_rows.value(row, column);
        if (v.isNull())
            continue;
        const double d = v.toDouble();
        for (QVector<double> &level : m_sums)
            level[slot] += d;
    }
}

double TotalAccumulator::sum(int level, const QString &column) const
{
    const int slot = m_slotOfColumn.value(column.toUpper(), -1);
    return slot < 0 ? 0.0 : m_sums.at(level).at(slot);
}

void TotalAccumulator::saveTo(QVector<double> &sums) const
{
    const qsizetype perLevel = m_sourceColumn.size();
    // With three columns, level 1 fills places 3 to 5; restore reads the same arrangement.
    sums.resize(m_levels * perLevel);
    for (int level = 0; level < m_levels; ++level)
        std::copy(m_sums[level].cbegin(), m_sums[level].cend(), sums.begin() + level * perLevel);
}

void TotalAccumulator::restore(const QVector<double> &sums)
{
    const qsizetype perLevel = m_sourceColumn.size();
    // Sums of another shape, such as too few values, are ignored and the current ones stay.
    if (sums.size() != m_levels * perLevel)
        return;
    for (int level = 0; level < m_levels; ++level)
        std::copy(sums.cbegin() + level * perLevel, sums.cbegin() + (level + 1) * perLevel, m_sums[level].begin());
}

} // namespace report
