#include "MergedRowSource.h"

#include "DecimalRound.h"
#include "GroupBreaks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace report {

namespace {

const double nullSum = std::numeric_limits<double>::quiet_NaN();

// The query rounds its sums to ten decimals, so that decimals that cancel out give 0 and not a
// binary residue; the lines' sums are rounded alike.
constexpr int sumDecimals = 10;

bool isZero(double sum) { return std::isnan(sum) || sum == 0.0; }

// Halves away from zero on the decimal value, as the database's ROUND and as the pages print.
double rounded(double value, int decimals) { return DecimalRound::round(value, decimals); }

} // namespace

MergedRowSource::MergedRowSource(std::shared_ptr<const RowSource> rows, const Layout &layout)
    : m_rows(std::move(rows)), m_columns(m_rows->columnNames()), m_sourceCount(m_rows->rowCount())
{
    const LineMerge &merge = layout.merge;
    for (const QString &name : merge.key)
        if (const int column = m_rows->columnIndex(name); column >= 0)
            m_keyColumns.append(column);

    m_slotOfColumn.fill(-1, m_columns.size());
    const auto addSum = [this](const QString &name) {
        const int column = m_rows->columnIndex(name);
        if (column < 0)
            return -1;
        if (m_slotOfColumn[column] < 0) {
            m_slotOfColumn[column] = int(m_sumColumns.size());
            m_sumColumns.append(column);
        }
        return m_slotOfColumn[column];
    };
    for (const QString &name : merge.sums)
        addSum(name);
    const int average = merge.average.isEmpty() ? -1 : m_rows->columnIndex(merge.average);
    if (average >= 0) {
        m_averageOf = addSum(merge.averageOf);
        m_averageBy = addSum(merge.averageBy);
        m_averageDecimals = merge.averageDecimals;
    }
    m_slotsPerLine = int(m_sumColumns.size());
    if (average >= 0 && m_averageOf >= 0 && m_averageBy >= 0 && m_slotOfColumn[average] < 0)
        m_slotOfColumn[average] = m_slotsPerLine++;

    // A group ends where the layout starts a group; a layout without groups is one group.
    const GroupBreaks breaks(layout, *m_rows);
    const int groupCount = int(layout.groups.size());
    int begin = 0;
    for (int row = 1; row <= m_sourceCount; ++row) {
        if (row == m_sourceCount || breaks.firstBreakLevel(row) < groupCount) {
            mergeGroup(begin, row);
            begin = row;
        }
    }
    m_lines.squeeze();
    m_sums.squeeze();
}

int MergedRowSource::rowCount() const
{
    return m_rows->rowCount() == m_sourceCount ? int(m_lines.size()) : 0;
}

int MergedRowSource::compareValues(const db::Variant &a, const db::Variant &b)
{
    if (a.isNull() || b.isNull())
        return int(a.isNull()) - int(b.isNull());
    if (a.isNumber() && b.isNumber()) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.type() == db::Variant::Type::Date && b.type() == db::Variant::Type::Date) {
        const QDateTime x = a.toNaiveDateTime(), y = b.toNaiveDateTime();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const int c = a.toString().compare(b.toString(), Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int MergedRowSource::compareKeys(int rowA, int rowB) const
{
    for (const int column : m_keyColumns)
        if (const int c = compareValues(m_rows->value(rowA, column), m_rows->value(rowB, column)); c != 0)
            return c;
    return 0;
}

void MergedRowSource::mergeGroup(int begin, int end)
{
    // The query's order usually is the key's already: one pass reads each row's key once, and the
    // rows are sorted (and the group folded again) only when a key comes before the one above it.
    if (m_keyColumns.isEmpty()) { // rows without the columns a line shows: nothing to fold by
        for (int row = begin; row < end; ++row)
            addLine(row, 1);
        return;
    }
    const qsizetype linesBefore = m_lines.size(), sumsBefore = m_sums.size();
    QVector<db::Variant> above(m_keyColumns.size()), key(m_keyColumns.size());
    int first = begin;
    bool sorted = true;
    for (int row = begin; row < end && sorted; ++row) {
        int order = 0;
        for (int k = 0; k < m_keyColumns.size(); ++k) {
            key[k] = m_rows->value(row, m_keyColumns[k]);
            if (row > begin && order == 0)
                order = compareValues(above[k], key[k]);
        }
        if (order > 0) {
            sorted = false;
        } else if (order < 0) {
            addLine(first, row - first);
            first = row;
        }
        std::swap(above, key);
    }
    if (sorted) {
        if (end > begin)
            addLine(first, end - first);
        return;
    }

    m_lines.resize(linesBefore);
    m_sums.resize(sumsBefore);
    if (m_order.isEmpty()) {
        m_order.resize(m_sourceCount);
        std::iota(m_order.begin(), m_order.end(), 0);
    }
    std::stable_sort(m_order.begin() + begin, m_order.begin() + end,
                     [this](int a, int b) { return compareKeys(a, b) < 0; });
    first = begin;
    for (int position = begin + 1; position <= end; ++position) {
        if (position == end || compareKeys(sourceRow(position - 1), sourceRow(position)) != 0) {
            addLine(first, position - first);
            first = position;
        }
    }
}

void MergedRowSource::addLine(int first, int count)
{
    Line line{first, count, -1};
    if (count > 1 && m_slotsPerLine > 0) {
        QVector<double> sums(m_slotsPerLine, nullSum);
        for (int position = first; position < first + count; ++position) {
            const int row = sourceRow(position);
            for (int slot = 0; slot < m_sumColumns.size(); ++slot) {
                const db::Variant v = m_rows->value(row, m_sumColumns[slot]);
                if (!v.isNull()) // NULL adds nothing, as SUM
                    sums[slot] = (std::isnan(sums[slot]) ? 0.0 : sums[slot]) + v.toDouble();
            }
        }
        for (int slot = 0; slot < m_sumColumns.size(); ++slot)
            if (!std::isnan(sums[slot]))
                sums[slot] = rounded(sums[slot], sumDecimals) + 0.0; // no "-0,00"
        // Rows that cancel out (a requisition and its return) print nothing, as the query leaves
        // out a group that nets to zero; they add nothing to any total either.
        if (std::all_of(sums.cbegin(), sums.cbegin() + m_sumColumns.size(), isZero))
            return;
        if (m_averageOf >= 0 && m_averageBy >= 0 && m_slotsPerLine > m_sumColumns.size()) {
            const double of = sums[m_averageOf], by = sums[m_averageBy];
            // No average for a line without quantity, as the query gives none for such a group.
            sums[m_slotsPerLine - 1] = std::isnan(of) || isZero(by) ? nullSum : rounded(of / by, m_averageDecimals);
        }
        line.sums = int(m_sums.size());
        m_sums.append(sums);
    }
    m_lines.append(line);
}

db::Variant MergedRowSource::value(int line, int column) const
{
    const Line &l = m_lines.at(line);
    if (l.sums >= 0) {
        if (const int slot = m_slotOfColumn.value(column, -1); slot >= 0) {
            const double sum = m_sums.at(l.sums + slot);
            return std::isnan(sum) ? db::Variant() : db::Variant::fromDouble(sum);
        }
    }
    return m_rows->value(sourceRow(l.first), column);
}

QVector<int> MergedRowSource::sourceRows(int line) const
{
    const Line &l = m_lines.at(line);
    QVector<int> rows;
    rows.reserve(l.count);
    for (int position = l.first; position < l.first + l.count; ++position)
        rows.append(sourceRow(position));
    return rows;
}

int MergedRowSource::lineOf(int row) const
{
    for (int line = 0; line < m_lines.size(); ++line) {
        const Line &l = m_lines[line];
        for (int position = l.first; position < l.first + l.count; ++position)
            if (sourceRow(position) == row)
                return line;
    }
    return -1;
}

} // namespace report
