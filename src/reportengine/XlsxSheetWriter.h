#pragma once

#include "ReportWalkVisitor.h"

#include <QHash>
#include <QVector>

#include <functional>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace report {

// Writes a report walk as one worksheet, row after row (the workbook may stream): the title and the
// filter captions above the table, frozen column headings with a filter, a header row per group, the
// detail lines, a SUBTOTAL row per group footer and the grand total. SUBTOTAL leaves out rows that a
// filter hides and the subtotals nested inside its range, so the totals stay right when filtered;
// each cell also keeps the value the pages print, for readers that do not recompute. Group rows carry
// outline levels so that groups collapse and expand.
class XlsxSheetWriter : public ReportWalkVisitor
{
public:
    explicit XlsxSheetWriter(lxw_workbook *workbook);

    void begin(const ReportWalkHead &head) override;
    void groupHeader(int level, const QString &label) override;
    void detail(const RowSource &rows, int row) override;
    void groupFooter(int level, const QString &label, const ColumnTotals &totals) override;
    void summary(const QString &label, const ColumnTotals &totals) override;

    // Adds what can only be set once the last row is known; false when a row or cell was refused
    // (`errorMessage` says why).
    bool finish(QString *errorMessage);

    // The workbook's document title ("Consumo por Objeto de Custo 01/2026"); without one, the report's.
    void setDocumentTitle(const QString &title) { m_documentTitle = title.toUtf8(); }

    // A worksheet name from a title: at most 31 characters, none of []:*?/\, cut at a word.
    static QString sheetName(const QString &title);

private:
    bool startRow(int outlineLevel);
    void writeTotals(const QString &label, const ColumnTotals &totals, int firstRow, lxw_format *labelFormat);
    // `valueOf(column)`: the value the row holds in a column, for the cell's kept result.
    void writeChanges(bool bold, const std::function<double(int column)> &valueOf);
    void check(int error);
    lxw_format *format(bool bold, const QString &numberFormat);

    lxw_workbook *m_workbook;
    lxw_worksheet *m_sheet = nullptr;
    QVector<ExportColumn> m_columns;
    struct Change
    {
        int column, now, before;
    };
    QVector<Change> m_changes; // the change columns and the two columns each measures
    QVector<lxw_format *> m_detailFormats;
    QVector<lxw_format *> m_dateFormats;
    QVector<double> m_widths;       // per column, as set
    QVector<int> m_longestTexts;    // per column, the longest text of a detail line, in characters
    QHash<QString, lxw_format *> m_formats;
    int m_groupCount = 0;
    int m_row = -1;          // the row being written
    int m_headingRow = 0;
    QVector<int> m_groupFirstRow; // per level: the first row inside the open group
    int m_error = 0;
    QByteArray m_title;
    QByteArray m_documentTitle;
};

} // namespace report
