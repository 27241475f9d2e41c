#pragma once

#include "reportengine/PageSource.h"

#include <QString>

#include <functional>

class QWidget;

namespace preview {

// One kind of file the preview's export writes: how the save dialog names it, its suffix, the
// progress text (%1 counts what `write` reports: rows or pages) and the writer. `write` returns
// false when cancelled or failed, saying why in `errorMessage`.
struct ExportFormat
{
    QString filter;        // "Planilha do Excel (*.xlsx)"
    QString suffix;        // "xlsx"
    QString progressLabel; // "Exportando a linha %1 ..."
    std::function<bool(const QString &fileName, const report::PageProgress &progress, QString *errorMessage)> write;
    // Writes the pages as generated (a stopped report: only those), rather than the report's rows.
    bool writesPages = false;
};

// What a file of `format` holds when the report's generation was stopped at page `stoppedAt`:
// "só as 2.063 páginas geradas" for a kind that writes the pages, "o relatório inteiro" for one
// that writes the rows; empty when the report is whole (`stoppedAt` 0).
QString exportScopeText(const ExportFormat &format, int stoppedAt);
// The filter shown for `format`, with its scope (above) when the report was stopped.
QString exportFilterText(const ExportFormat &format, int stoppedAt);

// The step where the user names the file and picks its kind (one of `filters`, the chosen one left
// in `chosenFilter`); an empty name when cancelled. Tests put a step of their own in place of the
// modal dialog.
using ExportFileStep = std::function<QString(const QStringList &filters, QString *chosenFilter,
                                             const QString &suggestedName, QWidget *parent)>;

// The platform's save dialog.
QString showExportDialog(const QStringList &filters, QString *chosenFilter, const QString &suggestedName,
                         QWidget *parent);
// The same with the check box "Incluir gráfico" below the name and kind, its answer left in
// `includeChart` (none when null).
QString showExportDialog(const QStringList &filters, QString *chosenFilter, const QString &suggestedName,
                         QWidget *parent, bool *includeChart);

} // namespace preview
