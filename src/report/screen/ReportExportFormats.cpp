#include "ReportExportFormats.h"

#include "ReportCsvWriter.h"

#include "report/layouts/ReportLayout.h"
#include "reportengine/PdfExporter.h"
#include "reportengine/QueryRowSource.h"
#include "reportengine/XlsxExporter.h"

#include <stdexcept>

namespace report {

QVector<preview::ExportFormat> reportExportFormats(ReportLayout &layout, db::Query &query)
{
    return {
        {QStringLiteral("Planilha do Excel (*.xlsx)"), QStringLiteral("xlsx"), QStringLiteral("Exportando a linha %1 ..."),
         [&layout](const QString &file, const PageProgress &progress, QString *error) {
             return XlsxExporter::exportToFile(layout.report(), file, progress, error);
         }},
        {QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral("pdf"), QStringLiteral("Exportando a página %1 ..."),
         [&layout](const QString &file, const PageProgress &progress, QString *error) {
             return PdfExporter::exportToFile(layout.report(), file, progress, error);
         },
         true},
        {QStringLiteral("Linhas da consulta em CSV (*.csv)"), QStringLiteral("csv"), QStringLiteral("Exportando ..."),
         [&query](const QString &file, const PageProgress &, QString *error) {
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
