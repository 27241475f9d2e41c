/*
 * Builds a window around one query that feeds both the grid and the printed report, so the two
 * list the same rows. Each opening of the query refreshes the grid's model and the footer count
 * through its signal. The company and period texts are not tied to that signal: they are worked
 * out from the rows once at construction and again before each print. They wait in two string
 * members until the report's before-print callback copies them into its captions.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "GridFooter.h"
#include "InconsistencyListHeader.h"
#include "InconsistenciaTableModel.h"

#include "dataaccess/Query.h"
#include "framework/Guard.h"
#include "framework/NumberFormat.h"
#include "framework/ToolBarStrip.h"
#include "reportengine/BandReport.h"
#include "reportengine/LayoutLoader.h"
#include "reportengine/QueryRowSource.h"
#include "shared/U_TALVO.h"

#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

// The order here is the order on screen, and the column widths in buildGrid follow it by position.
// The third string, where given, names the field the tooltip reads: the last column shows the
// shortened description and its tooltip the whole one.
const QList<InconsistenciaTableModel::Column> &gridColumns()
{
    static const QList<InconsistenciaTableModel::Column> columns = {
        {QStringLiteral("Empresa"), QStringLiteral("CODIGO_EMPRESA")},
        {QStringLiteral("Data"), QStringLiteral("DATA")},
        {QStringLiteral("Chave"), QStringLiteral("CHAVE")},
        {QStringLiteral("Espécie"), QStringLiteral("ESPECIE")},
        {QStringLiteral("Documento"), QStringLiteral("DOCUMENTO")},
        {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO_ERRO")},
    };
    return columns;
}

// The grid in the light blue of the host's other grids: shaded headers and footer, banded rows.
const char *const GridStyle =
    "QTableView { gridline-color: #c8d7ea; alternate-background-color: #f2f7fd; background: white;"
    " selection-background-color: #316ac5; selection-color: white; border: 1px solid #9eb6ce; }"
    "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3efff, stop:1 #c4dafa);"
    " border: none; border-right: 1px solid #9eb6ce; border-bottom: 1px solid #9eb6ce; padding: 3px; color: black; }";

} // namespace

// The order of the steps matters. The query must exist before the grid's model and the row source
// take it, the grid and footer must be connected before the query opens in order to hear of it,
// and the labels come last because they read the opened rows and set the report's document name.
TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(885, 560);

    toolBarStrip()->addDivider(QStringLiteral("ToolButton1"), 8);
    B_Imprime = toolBarStrip()->addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                          QStringLiteral("Imprimir o relatório"), 65);
    guardedConnect(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(B_Imprime); });

    Q_Inconsistencia = new db::Query(this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setDatabaseName(QStringLiteral("Data_Base"));
    // The list shows only the first 250 characters of the error text under the alias, while i.*
    // still brings the full column for the tooltip.
    Q_Inconsistencia->setSql({QStringLiteral("select i.*,"),
                              QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                              QStringLiteral("  from talvo_fis.inconsistencia_contabilizacao i"),
                              QStringLiteral("order by i.data,"), QStringLiteral("         i.especie")});
    buildGrid();

    m_relatorio = std::make_unique<report::BandReport>(report::LayoutLoader::loadFile(
        QStringLiteral(":/errors/layouts/Relatorio.json")));
    // The report and this window share the row source. Both hold it through members, which are
    // destroyed before the base class deletes the child query it reads from.
    m_rows = std::make_shared<report::QueryRowSource>(Q_Inconsistencia);
    m_relatorio->setRowSource(m_rows);
    m_relatorio->setBeforePrint([this] { RelatorioBeforePrint(); });

    Q_Inconsistencia->open();
    FormCreate();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // Clears the global only if it still points here, so destroying one viewer does not wipe the
    // pointer to another.
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
}

void TF_ProcessarContabilizacaoInconsistencia::buildGrid()
{
    cxGrid1 = new QTableView(clientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The model is a child of the grid and goes with it, whereas the query belongs to the window.
    m_model = new InconsistenciaTableModel(Q_Inconsistencia, gridColumns(), cxGrid1);
    cxGrid1->setModel(m_model);
    cxGrid1->setStyleSheet(QString::fromLatin1(GridStyle));
    cxGrid1->setAlternatingRowColors(true);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setWordWrap(false);
    cxGrid1->setTextElideMode(Qt::ElideRight);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->verticalHeader()->setDefaultSectionSize(cxGrid1->fontMetrics().height() + 8);
    QHeaderView *header = cxGrid1->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    // Five widths for six columns: the last one, the description, stretches over whatever room is
    // left. A column added or moved in gridColumns needs its width changed here too.
    const int widths[] = {76, 74, 69, 126, 146};
    for (int column = 0; column < 5; ++column)
        cxGrid1->setColumnWidth(column, widths[column]);

    cxGrid1Footer = new GridFooter(cxGrid1, 0, clientArea());
    // Connected before the constructor opens the query, so the first opening and each later one
    // bring the count up to date.
    connect(Q_Inconsistencia, &db::Query::afterOpen, this, [this] { updateFooter(); });

    // Above the list, why the user sees it: the report they asked for was not issued.
    lblAviso = new QLabel(QStringLiteral("O relatório não foi emitido: há lançamentos pendentes de contabilização "
                                         "para os objetos de custo informados."),
                          clientArea());
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setWordWrap(true);
    lblAviso->setContentsMargins(8, 6, 8, 6);
    QFont bold = lblAviso->font();
    bold.setBold(true);
    lblAviso->setFont(bold);
    QPalette palette = lblAviso->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lblAviso->setPalette(palette);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lblAviso);
    // The stretch factor gives the grid all the spare height; the notice and the footer keep what
    // they need.
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(cxGrid1Footer);
    // Gives the footer a text before the query is first opened; the signal replaces it afterwards.
    updateFooter();
}

QString TF_ProcessarContabilizacaoInconsistencia::footerCount(int rows)
{
    return QStringLiteral("Total:") + NumberFormat::FormatNumber(rows, 0);
}

void TF_ProcessarContabilizacaoInconsistencia::updateFooter()
{
    cxGrid1Footer->setText(footerCount(Q_Inconsistencia->recordCount()));
}

void TF_ProcessarContabilizacaoInconsistencia::setRefusal(const QString &serverMessage)
{
    // "ORA-20310: CTB_ONLINE - Contabilização on-line: há lançamentos pendentes do objeto de
    // custo 52 - …": what follows the marker, on its first line, is the server's own reason.
    QString reason = serverMessage.section(QLatin1String("CTB_ONLINE"), 1).section(u'\n', 0, 0).trimmed();
    // In the example above, the text after the marker starts with "- Contabilização"; the dash
    // only separated it from the marker and is dropped, so the notice reads on as a sentence.
    if (reason.startsWith(u'-'))
        reason = reason.mid(1).trimmed();
    // A message without the marker, or with nothing after it, leaves the general notice set in
    // buildGrid.
    if (reason.isEmpty())
        return;
    // Replaces the whole notice rather than adding to it, so a second call does not pile up
    // reasons.
    lblAviso->setText(QStringLiteral("O relatório não foi emitido. ") + reason);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    // The base window's creation step ran in its constructor.
    fillLabels();
}

void TF_ProcessarContabilizacaoInconsistencia::fillLabels()
{
    // The list heads itself with what it lists: the companies of its rows and the dates they span.
    const InconsistencyListHeader header = InconsistencyListHeader::of(*m_rows);
    // Either part missing is enough to take the fallback for both, so the period is never
    // formatted from invalid dates.
    if (header.empresas.isEmpty() || !header.primeira.isValid()) {
        // Nothing listed: the session's company and the server's today, as before any row.
        sEmpresaContabil = GetNomeEmpresa(GetEmpresa());
        const QDate inicio = GetDataServidor().date();
        const QDate fim = GetDataServidor().date();
        sPeriodoContabil = InconsistencyListHeader::periodo(inicio, fim);
        m_relatorio->setDocumentName(InconsistencyListHeader::nomeDocumento(inicio, fim));
        return;
    }
    QStringList nomes;
    for (const qint64 empresa : header.empresas) {
        // The code is passed as a double, which holds whole numbers exactly up to 2^53.
        const QString nome = GetNomeEmpresa(double(empresa));
        // A company without a row of its own is still named, by its code.
        nomes << (nome.isEmpty() ? QString::number(empresa) : nome);
    }
    // The names follow the ascending order of the codes, so the same set of companies gives the
    // same heading however the rows are sorted.
    sEmpresaContabil = nomes.join(QStringLiteral(", "));
    sPeriodoContabil = InconsistencyListHeader::periodo(header.primeira, header.ultima);
    m_relatorio->setDocumentName(InconsistencyListHeader::nomeDocumento(header.primeira, header.ultima));
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow()
{
    TF_Single_Form5::FormShow();
}

// Runs from the report's callback, so the captions take the strings as they stand when printing
// starts, not as they were when the layout was loaded.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    m_relatorio->setCaption(QStringLiteral("pplbEmpresa"), sEmpresaContabil);
    m_relatorio->setCaption(QStringLiteral("pplbPeriodo"), sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject *)
{
    // The rows may have been read again since the list was last produced.
    m_relatorio->setRowSource(m_rows);
    // Has to come before printing: it sets the document name directly and fills the strings that
    // the before-print callback will read.
    fillLabels();
    m_printer.print(*m_relatorio, this);
}
