#pragma once

#include "framework/TF_Single_Form5.h"
#include "framework/preview/ReportPrinter.h"

#include <QString>

#include <memory>

class QLabel;
class QTableView;
class QToolButton;
class GridFooter;
class InconsistenciaTableModel;

namespace db {
class Query;
}
namespace report {
class BandReport;
class RowSource;
}

// Lists the accounting inconsistencies the server recorded after refusing an operation with the
// "CTB_ONLINE" signal, and prints them. Building the window opens the inconsistency query; the printed
// list is headed by the companies and dates of its rows and named after them. The error handler creates it,
// shows it when there is something to show, and releases it.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5
{
    Q_OBJECT

public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    db::Query *Q_Inconsistencia;
    QToolButton *B_Imprime;
    QTableView *cxGrid1;
    QLabel *lblAviso; // the report was not issued, and why
    GridFooter *cxGrid1Footer;
    // The printed list, fed by the same rows as the grid.
    report::BandReport &Relatorio() { return *m_relatorio; }
    preview::ReportPrinter &printer() { return m_printer; }

    // "Total:1.234": the number of rows with the locale's thousands separator.
    static QString footerCount(int rows);
    // Names what the server refused (its "CTB_ONLINE" message, e.g. the cost object with entries
    // pending) beside "O relatório não foi emitido".
    void setRefusal(const QString &serverMessage);

protected:
    void FormCreate();
    void FormShow() override;
    void RelatorioBeforePrint();
    void B_ImprimeClick(QObject *sender);

private:
    void buildGrid();
    // The company and period labels and the document's name, from the rows listed.
    void fillLabels();
    void updateFooter();

    InconsistenciaTableModel *m_model;
    std::unique_ptr<report::BandReport> m_relatorio;
    std::shared_ptr<report::RowSource> m_rows;
    preview::ReportPrinter m_printer;
};

// The viewer of the failure being handled; empty outside the error handler's accounting path.
extern TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia;
