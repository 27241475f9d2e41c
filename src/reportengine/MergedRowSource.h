#pragma once

#include "Layout.h"
#include "RowSource.h"

#include <QVector>

#include <memory>

namespace report {

// The rows of a summary as its layout prints them: within each group, the rows that agree in the
// columns the detail line shows fold into one line (the layout's `LineMerge`), its sums added and its
// average taken from them. The query keeps such rows apart (it groups by columns a summary does not
// print, such as the entry moment); a reader expects one line per printed key. Lines of a group come
// in the order of their key; a line that stands for one row reads that row as it is.
//
// Built once over the whole source: what it keeps is one entry per line (and the sums of lines of
// more than one row), plus a row order only when a group's rows are not already in key order. Values
// are read from the source when asked, so the source must stay as it was while lines are read.
//
// A layout asks for it with "mergeLines" in its JSON: the eight summary layouts do, the analytic
// ones keep the query's rows, and so does the CSV export. BandReport builds one at each generation
// and walk, so pages, walk, outline, search and checkpoints all see the same lines; the charts read
// the query's rows and find a bar's page through the line its first row was folded into.
class MergedRowSource : public RowSource
{
public:
    MergedRowSource(std::shared_ptr<const RowSource> rows, const Layout &layout);

    QStringList columnNames() const override { return m_columns; }
    // No lines once the source holds other rows than those merged (a reopened query).
    int rowCount() const override;
    db::Variant value(int line, int column) const override;

    // The rows of the source that `line` stands for, in the order they were folded.
    QVector<int> sourceRows(int line) const;
    // The line that `sourceRow` was folded into; -1 when no line holds it (a line netting to nothing).
    int lineOf(int sourceRow) const;
    // The columns that make a line's key (indexes into `columnNames`), in sorting order; a line's
    // key values are its `value`s in these columns.
    const QVector<int> &keyColumns() const { return m_keyColumns; }
    const RowSource &source() const { return *m_rows; }

    // Orders two key values as the database orders them: numbers by value, dates by moment, texts
    // by their characters, NULL after everything.
    static int compareValues(const db::Variant &a, const db::Variant &b);

private:
    struct Line
    {
        int first = 0; // position in the row order
        int count = 0;
        int sums = -1; // first slot in m_sums; -1 for a line of one row, read from its row
    };

    int sourceRow(int position) const { return m_order.isEmpty() ? position : m_order[position]; }
    int compareKeys(int rowA, int rowB) const;
    void mergeGroup(int begin, int end);
    void addLine(int first, int count);

    std::shared_ptr<const RowSource> m_rows;
    QStringList m_columns;
    int m_sourceCount = 0;
    QVector<int> m_keyColumns;
    QVector<int> m_sumColumns;   // the columns added (the average's two among them)
    QVector<int> m_slotOfColumn; // per column: its slot in a line's sums, -1 when read from the row
    int m_averageOf = -1, m_averageBy = -1; // slots of the average's parts
    int m_averageDecimals = -1;
    int m_slotsPerLine = 0;      // the sums, then the average
    QVector<int> m_order;        // row order; empty while every group is in key order
    QVector<Line> m_lines;
    QVector<double> m_sums;      // NaN stands for NULL (a sum over NULLs only)
};

} // namespace report
