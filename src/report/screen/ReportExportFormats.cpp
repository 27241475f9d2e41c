/*
 * Supplies the list of file kinds a preview can save, each with a function that does the export
 * when it is called. The functions hold references to the layout and the query, so nothing is read
 * while the list is being built. The workbook and PDF functions look at the shared chart flag on
 * each call, whereas the CSV one reads the query's rows and takes no notice of it.
 */
#include "ReportExportFormats.h"

#include "ReportCsvWriter.h"

#include "report/layouts/ReportLayout.h"
#include "reportengine/ChartDataBuilder.h"
#include "reportengine/ChartedReport.h"
#include "reportengine/PdfExporter.h"
#include "reportengine/QueryRowSource.h"
#include "reportengine/XlsxExporter.h"

#include <stdexcept>

namespace report {

QVector<preview::ExportFormat> reportExportFormats(ReportLayout &layout, db::Query &query,
                                                   std::shared_ptr<const bool> includeChart)
{
    // The flag is read at export time through its pointer, so a change made after the list was
    // built counts. A null pointer means no chart.
    const auto charted = [includeChart] { return includeChart && *includeChart; };
    return {
        {QStringLiteral("Planilha do Excel (*.xlsx)"), QStringLiteral("xlsx"), QStringLiteral("Exportando a linha %1 ..."),
         [&layout, charted](const QString &file, const PageProgress &progress, QString *error) {
             if (!charted())
                 return XlsxExporter::exportToFile(layout.report(), file, progress, error);
             const BandReport &report = layout.report();
             // A report without a row source gives empty chart data instead of dereferencing null.
             const ChartData chart = report.rowSource()
                                         ? ChartDataBuilder::build(report.layout(), *report.rowSource())
                                         : ChartData{};
             return XlsxExporter::exportToFile(layout.report(), file, progress, error, &chart);
         }},
        {QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral("pdf"), QStringLiteral("Exportando a página %1 ..."),
         [&layout, charted](const QString &file, const PageProgress &progress, QString *error) {
             if (!charted())
                 return PdfExporter::exportToFile(layout.report(), file, progress, error);
             // The wrapper stands in for the report during this one export; the layout's own
             // report is passed on unchanged when no chart is wanted.
             ChartedReport pages(layout.report());
             return PdfExporter::exportToFile(pages, file, progress, error);
         },
         true},
        {QStringLiteral("Linhas da consulta em CSV (*.csv)"), QStringLiteral("csv"), QStringLiteral("Exportando ..."),
         [&query](const QString &file, const PageProgress &, QString *error) {
             // The writer reports failure by throwing, while an export function answers with false
             // and a text, so the exception is translated here. No progress callback is passed on,
             // hence the writer has no way to be stopped and its result needs no check.
             try {
                 ReportCsvWriter::write(QueryRowSource(&query), file);
                 return true;
             } catch (const std::exception &e) {
                 if (error)
                     *error = QString::fromUtf8(e.what());
                 return false;
             }
         }},
    };
}

} // namespace report
