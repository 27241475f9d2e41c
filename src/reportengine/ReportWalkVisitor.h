#pragma once

#include "ExportColumn.h"
#include "RowSource.h"

#include <QPair>
#include <QString>
#include <QVector>

#include <optional>

namespace report {

// What a report is before it becomes pages: its title, the caption lines of its page header
// ("Empresa:" and the company, "Período:" and the dates, ...) and its table columns.
struct ReportWalkHead
{
    QString title;
    QVector<QPair<QString, QString>> captions;
    QVector<ExportColumn> columns;
    int groupCount = 0;
};

// One amount per table column; empty where the band totals nothing in that column.
using ColumnTotals = QVector<std::optional<double>>;

// Hears a report walk in print order. Labels are the texts the pages print (same formats, same
// slots); totals are the sums the pages print.
class ReportWalkVisitor
{
public:
    virtual ~ReportWalkVisitor() = default;

    virtual void begin(const ReportWalkHead &head) = 0;
    // `level` counts from 0, the outermost group.
    virtual void groupHeader(int level, const QString &label) = 0;
    virtual void detail(const RowSource &rows, int row) = 0;
    virtual void groupFooter(int level, const QString &label, const ColumnTotals &totals) = 0;
    virtual void summary(const QString &label, const ColumnTotals &totals) = 0;
};

} // namespace report
