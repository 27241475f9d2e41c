#include "ReportBatch.h"

#include "BatchCancel.h"
#include "PendingFiles.h"
#include "ReportCsvWriter.h"
#include "TRadioGroup.h"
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
#include "framework/TDateField.h"
#include "framework/TNumEdit.h"
#include "report/layouts/ReportLayout.h"
#include "reportengine/ChartDataBuilder.h"
#include "reportengine/ChartedReport.h"
#include "reportengine/PdfExporter.h"
#include "reportengine/QueryRowSource.h"
#include "reportengine/XlsxExporter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <optional>
#include <stdexcept>

namespace report {

namespace {

void typeCode(TNumEdit *field, const std::optional<double> &value, void (TF_RConsumoObjetoCusto::*exit)(),
              TF_RConsumoObjetoCusto &screen)
{
    if (!value)
        return;
    field->setValue(*value);
    (screen.*exit)();
}

void typeDate(TDateField *field, const std::optional<QString> &value)
{
    if (value)
        field->lineEdit()->setText(*value);
}

void check(QCheckBox *box, const std::optional<bool> &value)
{
    if (value)
        box->setChecked(*value);
}

// In the order a user fills the screen: the company before the warehouse it resets, the family
// before the group looked up within it, the levels before "Exibir Detalhes" grays them.
void applyFilters(const ReportBatchFilters &f, TF_RConsumoObjetoCusto &s)
{
    if (f.empresa && !s.selecionaEmpresa(*f.empresa))
        throw std::invalid_argument(
            QStringLiteral("A empresa %1 não está entre as empresas permitidas ao usuário.")
                .arg(QString::number(*f.empresa, 'f', 0))
                .toStdString());
    typeDate(s.cxDateEdit1, f.dataInicial);
    typeDate(s.cxDateEdit2, f.dataFinal);
    typeCode(s.NumEdit3, f.familia, &TF_RConsumoObjetoCusto::NumEdit3Exit, s);
    typeCode(s.NumEdit4, f.grupo, &TF_RConsumoObjetoCusto::NumEdit4Exit, s);
    typeCode(s.NumEdit1, f.material, &TF_RConsumoObjetoCusto::NumEdit1Exit, s);
    typeCode(s.NumEdit2, f.almoxarifado, &TF_RConsumoObjetoCusto::NumEdit2Exit, s);
    if (f.objetosCusto) {
        s.Memo1->setPlainText(f.objetosCusto->join(u'\n'));
        s.Memo1Exit();
    }
    check(s.ckObjetosFilhos, f.objetosFilhos);
    if (f.agrupamento)
        s.group_opcao->setItemIndex(*f.agrupamento);
    check(s.cbFamilia, f.exibirNivel);
    check(s.cbMaterial, f.exibirMateriais);
    check(s.CbDetalhe, f.detalhes);
    check(s.ckEstoque, f.estoque);
    check(s.ckMateriais, f.adMateriais);
    check(s.ckServico, f.adServico);
    if (f.valor)
        s.rgp_Valor->setItemIndex(*f.valor);
}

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
    try {
        QString error;
        if (!pdfFile.isEmpty()) {
            layout.report().generate();
            ChartedReport charted(layout.report());
            PageSource &pages = charts ? static_cast<PageSource &>(charted) : layout.report();
            if (!PdfExporter::exportToFile(pages, pdfFile, {}, &error))
                throw std::runtime_error(error.toStdString());
        }
        if (!xlsxFile.isEmpty()) {
            const BandReport &report = layout.report();
            std::optional<ChartData> chart;
            if (charts && report.rowSource())
                chart = ChartDataBuilder::build(report.layout(), *report.rowSource());
            if (!XlsxExporter::exportToFile(layout.report(), xlsxFile, {}, &error, chart ? &*chart : nullptr))
                throw std::runtime_error(error.toStdString());
        }
        if (!csvFile.isEmpty())
            ReportCsvWriter::write(QueryRowSource(&query), csvFile);
    } catch (const db::DatabaseError &) {
        throw;
    } catch (const std::runtime_error &e) {
        throw std::runtime_error(files.withFinalNames(QString::fromUtf8(e.what())).toStdString());
    }
    // A cancel that came while the pages were being written still leaves no file behind.
    if (BatchCancel::requested())
        throw db::StatementCancelled();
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
        applyFilters(filters, screen);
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
