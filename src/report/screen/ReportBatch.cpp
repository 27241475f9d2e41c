#include "ReportBatch.h"

#include "BatchCancel.h"
#include "PendingFiles.h"
#include "ReportCsvWriter.h"
#include "ScreenFilters.h"
#include "U_RConsumoObjetoCusto.h"

#include "dataaccess/ConnectionLost.h"
#include "dataaccess/Database.h"
#include "dataaccess/DatabaseError.h"
#include "dataaccess/Query.h"
#include "dataaccess/StatementCancelled.h"
#include "framework/EAbort.h"
#include "framework/FailureCapture.h"
#include "framework/ScreenPermission.h"
#include "shared/U_TALVO.h"
#include "report/layouts/ReportLayout.h"
#include "reportengine/ChartDataBuilder.h"
#include "reportengine/ChartedReport.h"
#include "reportengine/PdfExporter.h"
#include "reportengine/QueryRowSource.h"
#include "reportengine/XlsxExporter.h"


#include <optional>
#include <stdexcept>

namespace report {

namespace {

// A database failure in the server's words for the user ("database is locked" says that another
// user is writing), as the error dialog shows it; the original when the server cannot translate.
QString inServerWords(const QString &message, const QString &sqlState)
{
    try {
        const QString translated = serverErrorText(message, sqlState);
        return translated.trimmed().isEmpty() ? message : translated;
    } catch (...) {
        return message;
    }
}

void writeFiles(ReportLayout &layout, db::Query &query, const QString &finalPdf, const QString &finalCsv,
                const QString &finalXlsx, bool charts)
{
    PendingFiles files;
    const QString pdfFile = files.add(finalPdf);
    const QString csvFile = files.add(finalCsv);
    const QString xlsxFile = files.add(finalXlsx);
    // Every stage hears the cancel between pages or rows, so that a request is honoured within a
    // fraction of a second however long the report; a stage that stops leaves its file unwritten.
    const PageProgress proceed = [](int) { return !BatchCancel::requested(); };
    const auto stopIfCancelled = [] {
        if (BatchCancel::requested())
            throw db::StatementCancelled();
    };
    try {
        QString error;
        if (!pdfFile.isEmpty()) {
            if (!layout.report().generate(proceed))
                stopIfCancelled();
            ChartedReport charted(layout.report());
            PageSource &pages = charts ? static_cast<PageSource &>(charted) : layout.report();
            const bool written = PdfExporter::exportToFile(pages, pdfFile, proceed, &error);
            stopIfCancelled();
            if (!written)
                throw std::runtime_error(error.toStdString());
        }
        if (!xlsxFile.isEmpty()) {
            const BandReport &report = layout.report();
            std::optional<ChartData> chart;
            if (charts && report.rowSource())
                chart = ChartDataBuilder::build(report.layout(), *report.rowSource());
            stopIfCancelled();
            const bool written =
                XlsxExporter::exportToFile(layout.report(), xlsxFile, proceed, &error, chart ? &*chart : nullptr);
            stopIfCancelled();
            if (!written)
                throw std::runtime_error(error.toStdString());
        }
        if (!csvFile.isEmpty())
            ReportCsvWriter::write(QueryRowSource(&query), csvFile, proceed);
        stopIfCancelled();
    } catch (const db::DatabaseError &) {
        throw;
    } catch (const std::runtime_error &e) {
        throw std::runtime_error(files.withFinalNames(QString::fromUtf8(e.what())).toStdString());
    }
    files.commit();
}

// The batch's cancel seen by every statement of the run, for as long as the run lasts.
class CancelWatch
{
public:
    CancelWatch() : m_database(db::Database::byAlias(QStringLiteral("Data_Base")))
    {
        BatchCancel::reset();
        if (m_database)
            m_previous = m_database->setStatementProgress(&m_cancel);
    }
    ~CancelWatch()
    {
        if (m_database)
            m_database->setStatementProgress(m_previous);
    }

private:
    BatchCancel m_cancel;
    db::Database *m_database;
    db::StatementProgress *m_previous = nullptr;
};

const QString kCancelled = QStringLiteral("Relatório cancelado.");

} // namespace

ReportRunResult ReportBatch::run(const ReportBatchFilters &filters, const QString &pdfFile, const QString &csvFile,
                                 const QString &xlsxFile)
{
    if (pdfFile.isEmpty() && xlsxFile.isEmpty())
        return ReportRunResult::failed(QStringLiteral("Informe o arquivo PDF ou a planilha do relatório."));
    QString refusal;
    CancelWatch cancelWatch;
    try {
        TF_RConsumoObjetoCusto screen;
        screen.setMessageSink([&refusal](QMessageBox::Icon, const QString &text, QWidget *) { refusal = text; });
        screen.setReportOutput([&](ReportLayout &layout, db::Query &query, ReportDevice, QWidget *) {
            writeFiles(layout, query, pdfFile, csvFile, xlsxFile, filters.grafico.value_or(false));
        });
        // Handlers reached through signals report to this capture, not to a dialog nobody would close.
        FailureCapture capture;
        screen.FormShow();
        // Whoever may not print from the screen may not print without it either.
        if (!ScreenPermission::allows(QStringLiteral("print"), screen.objectName()))
            return ReportRunResult::failed(QStringLiteral("Usuário sem permissão para imprimir este relatório."));
        ScreenFilters::type(filters, screen);
        capture.rethrowIfFailed();
        screen.B_VisualizaClick(nullptr);
        capture.rethrowIfFailed();
        return ReportRunResult::written();
    } catch (const EAbort &) {
        if (BatchCancel::requested())
            return ReportRunResult::failed(kCancelled);
        if (!refusal.isEmpty())
            return ReportRunResult::refused(refusal);
        return ReportRunResult::failed(QStringLiteral("Operação cancelada"));
    } catch (const db::StatementCancelled &) {
        return ReportRunResult::failed(kCancelled);
    } catch (const db::ConnectionLost &) {
        // The server cannot translate anything any more: the library's own words.
        return ReportRunResult::failed(db::ConnectionLost::userText());
    } catch (const db::DatabaseError &e) {
        return ReportRunResult::failed(inServerWords(e.message(), e.sqlState()));
    } catch (const std::exception &e) {
        return ReportRunResult::failed(QString::fromUtf8(e.what()));
    }
}

} // namespace report
