#pragma once

#include "Layout.h"
#include "MergedRowSource.h"
#include "RowSource.h"

#include <QHash>
#include <QVector>

#include <memory>

namespace report {

// A summary's lines beside the lines the same layout prints for another period: one line per
// printed key (the groups' break values and the line's key) found in either period, in the order
// the period's own report prints them; a key of the other period only comes in at its place among
// them. Each line reads as the period's line, plus the other period's value in one more column;
// a line the period lacks reads 0 in its sums and nothing in its average, with the other period's
// captions. So every line, footer and total of the other period's column is what that period's
// own report prints.
class ComparedRowSource : public RowSource
{
public:
    struct Columns
    {
        QString value;   // the column compared, e.g. "VALOR"
        QString earlier; // the column added for the other period's value, e.g. "VALOR_ANTERIOR"
        // A break column sorted by another, as the query sorts it ("DESC_FAMILIA" by "CODIGO_FAMILIA").
        QHash<QString, QString> orderOf;
    };

    // The lines `layout` prints from `rows`, copied: the other period's query can close before the
    // period's opens, so the two periods' rows never lie in memory together. Only the columns the
    // layout reads (and `alsoKeep`) are kept, each text once however many lines repeat it.
    static std::shared_ptr<const RowSource> printedLines(const RowSource &rows, const Layout &layout,
                                                         const QStringList &alsoKeep = {});

    // `rows`: the period's query rows; `earlierLines`: printedLines of the other period's rows.
    ComparedRowSource(std::shared_ptr<const RowSource> rows, std::shared_ptr<const RowSource> earlierLines,
                      const Layout &layout, Columns columns);

    QStringList columnNames() const override { return m_columns; }
    int rowCount() const override { return int(m_entries.size()); }
    db::Variant value(int line, int column) const override;

    // The period's own line a line stands for; -1 for a line of the other period only.
    int periodLine(int line) const { return m_entries.at(line).now; }
    // The column of the other period's value (the last).
    int earlierColumn() const { return int(m_columns.size()) - 1; }
    // The period's query rows (what its charts count, by the dates of the rows themselves).
    const RowSource &periodRows() const { return m_nowMerged->source(); }
    // The line that holds a row of the period's query; -1 when none does (a line netting to nothing).
    int lineOfPeriodRow(int row) const;

private:
    struct Entry
    {
        int now = -1;    // line of m_now
        int before = -1; // line of m_earlier
    };
    struct Node;

    db::Variant keyValue(const Entry &e, int nowColumn, int earlierColumn) const;
    QString keyText(const RowSource &rows, int line, const QVector<int> &columns) const;
    void build(const Layout &layout, const Columns &columns);

    std::shared_ptr<const MergedRowSource> m_nowMerged;
    std::shared_ptr<const RowSource> m_now;     // the period's printed lines
    std::shared_ptr<const RowSource> m_earlier; // the other period's printed lines
    QStringList m_columns;
    QVector<int> m_earlierOf;   // per column of m_now: the same column in m_earlier (-1 if none)
    QVector<bool> m_zeroed;     // per column: a sum, 0 on a line the period lacks
    int m_average = -1;         // the average column, empty on such a line
    int m_valueEarlier = -1;    // the compared column in m_earlier
    QVector<Entry> m_entries;
    QVector<int> m_lineOfNow; // per line of m_now, the line standing for it
};

} // namespace report
