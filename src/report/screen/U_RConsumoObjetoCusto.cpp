/*
 * Runs the cost object consumption report from a screen of filters: it builds the fields, keeps
 * their descriptions in step with the codes, validates, opens the queries and hands a filled
 * layout to the output. A run goes from B_VisualizaClick through the validations to stageAndOpen,
 * which stages the cost objects, sets captions, binds parameters and opens the chosen query.
 * Fields depend on each other, the warehouse on the company and the group on the family, so each
 * description label stores a key of the codes it was looked up with. A refused run ends with an
 * EAbort exception, and the report queries are closed on each way out once the validations have
 * passed.
 */
#include "U_RConsumoObjetoCusto.h"

#include "CodeDescription.h"
#include "ComparisonPeriod.h"
#include "CostObjectCheck.h"
#include "CostObjectLines.h"

#include <QHash>
#include <QSet>
#include "ReportCaptions.h"
#include "ReportChoice.h"
#include "QueryWait.h"
#include "ScreenMemory.h"
#include "SearchStatements.h"
#include "TRadioGroup.h"

#include "dataaccess/Database.h"
#include "dataaccess/Query.h"
#include "dataaccess/StatementCancelled.h"
#include "framework/EAbort.h"
#include "framework/EchoedText.h"
#include "framework/Guard.h"
#include "framework/LibrarySettings.h"
#include "framework/OkMessage.h"
#include "framework/TDateField.h"
#include "framework/TNumEdit.h"
#include "report/layouts/ComparisonLayout.h"
#include "report/layouts/ReportLayoutSet.h"
#include "report/queries/QueryText.h"
#include "report/queries/ServerSettings.h"
#include "reportengine/ComparedRowSource.h"
#include "reportengine/QueryRowSource.h"
#include "shared/U_TALVO.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QShowEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <optional>
#include <tuple>
#include <utility>

namespace {

// The first line reading `line` gets the caret, selected: the clerk corrects the line refused
// rather than hunting for it in the list.
void selectLine(QPlainTextEdit &edit, const QString &line)
{
    // A line listed twice is selected at its first place, and when no line matches the caret stays
    // where it was.
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
        if (block.text() == line) {
            QTextCursor caret(block);
            // Keeping the anchor at the block's start selects the text without its line break, so
            // typing replaces the code and leaves the next line alone.
            caret.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            edit.setTextCursor(caret);
            return;
        }
}

// The code a line of digits alone names (at most 15, exact in any numeric type), or -1 for any
// other line.
qint64 plainCode(const QString &line)
{
    // Fifteen nines stay below 2^53, about 9.007e15, so the value is exact as a double too and
    // toLongLong cannot overflow.
    if (line.isEmpty() || line.size() > 15)
        return -1;
    // Compared with '0' to '9' directly, as QChar::isDigit would also accept the digits of other
    // scripts. "0012" gives 12, while "12 " and "-5" give -1.
    for (const QChar c : line)
        if (c < u'0' || c > u'9')
            return -1;
    return line.toLongLong();
}

} // namespace

namespace {

const QString Todos = QStringLiteral("<Todos>");
const QColor Navy(0, 0, 128);
// The label property holding the code (and the codes it was looked up within) a description is of.
const char *const DescribedKey = "codigoDescrito";
const QString Alias = QStringLiteral("Data_Base");

// The name serves twice: as the object name and as the key under which QueryText holds the
// statement. The query belongs to owner through Qt's parent link.
db::Query *newQuery(QObject *owner, const QString &name)
{
    auto *query = new db::Query(owner);
    query->setObjectName(name);
    query->setDatabaseName(Alias);
    query->setSql(report::QueryText::lines(name));
    // The test is case-sensitive and on the prefix, so the summary and detail report queries get
    // the server settings while q_Empresa and Q_ValidaObjetoCusto do not.
    if (name.startsWith(QLatin1String("Q_Relatorio")))
        query->setServerSettings(report::serverSettings());
    return query;
}

QLabel *descriptionLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(Todos, parent);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Navy);
    label->setPalette(palette);
    // "0" is the key of code 0 for the family and material. The group and warehouse use two-part
    // keys such as "0|0", so a label still holding "0" counts as stale there and its exit step
    // runs once, without a lookup for code 0.
    label->setProperty(DescribedKey, QStringLiteral("0"));
    return label;
}

QCheckBox *checkBox(const QString &name, const QString &caption, bool checked, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

// A blank field counts as earlier than every date. A field filled with an impossible date
// (31/02/2026) is no date at all: the order is not judged, and the period check refuses it.
bool finalBeforeInitial(const TDateField *inicial, const TDateField *final)
{
    // Blank and unreadable are kept apart: a blank field takes part in the comparison, an
    // impossible date does not.
    const auto unreadable = [](const TDateField *f) { return !f->isBlank() && !f->hasValidDate(); };
    if (unreadable(inicial) || unreadable(final) || inicial->isBlank())
        return false;
    // An initial date of 10/05 with a blank final date gives true and gets the order message. A
    // blank initial date already returned false above, so that case falls to the period check.
    return final->isBlank() || final->date() < inicial->date();
}

} // namespace

TF_RConsumoObjetoCusto::TF_RConsumoObjetoCusto(QWidget *parent)
    : TF_Print_Form(parent)
{
    setObjectName(QStringLiteral("F_RConsumoObjetoCusto"));
    setWindowTitle(QStringLiteral("Consumo por Objeto de Custo"));

    // These queries are children of the screen. The two Detalhe queries are never opened in this
    // code: they hold the analytic texts that B_VisualizaClick copies into the queries that run.
    q_Empresa = newQuery(this, QStringLiteral("q_Empresa"));
    Q_Relatorio = newQuery(this, QStringLiteral("Q_Relatorio"));
    Q_RelatorioObjetoCusto = newQuery(this, QStringLiteral("Q_RelatorioObjetoCusto"));
    Q_RelatorioDetalhe = newQuery(this, QStringLiteral("Q_RelatorioDetalhe"));
    Q_RelatorioObjetoCustoDetalhe = newQuery(this, QStringLiteral("Q_RelatorioObjetoCustoDetalhe"));
    Q_ValidaObjetoCusto = newQuery(this, QStringLiteral("Q_ValidaObjetoCusto"));
    // Created without a text of its own: stageAndOpen copies in the chosen query's SQL when a
    // comparison is asked for.
    Q_RelatorioComparacao = new db::Query(this);
    Q_RelatorioComparacao->setObjectName(QStringLiteral("Q_RelatorioComparacao"));
    Q_RelatorioComparacao->setDatabaseName(Alias);
    Q_RelatorioComparacao->setServerSettings(report::serverSettings());

    // The widgets must exist before bindHandlers connects them. Binding afterwards also keeps the
    // default values set while building from firing handlers.
    buildFilters();
    bindHandlers();

    // The lambdas read the fields when a layout calls them, not now, so layouts built once print
    // the values of the current run. They capture the screen, which owns the layout set.
    report::LayoutServices services;
    services.almoxarifadoCodigo = [this] { return NumEdit2->text(); };
    services.almoxarifadoDescricao = [this] { return Label6->text(); };
    services.planoContaUnificado = [this] { return plano_conta_unificado; };
    services.razaoSocial = [this] { return db::Variant::fromString(lcb_Empresa->currentText()); };
    m_layouts = std::make_unique<report::ReportLayoutSet>(services.withSharedRoutines());

    m_messageSink = [](QMessageBox::Icon icon, const QString &text, QWidget *parent) {
        showOkMessage(icon, text, parent);
    };
    m_output = &report::showOrPrint;

    // Comes last because it reads the SQL of the queries and disables a box made by buildFilters.
    FormCreate();
}

// Defined here, where ReportLayoutSet is a complete type, which the unique_ptr in m_layouts needs
// in order to delete it.
TF_RConsumoObjetoCusto::~TF_RConsumoObjetoCusto() = default;

// Replaces the message box. An empty sink silences the messages, but a refusal still moves the
// focus and aborts the run.
void TF_RConsumoObjetoCusto::setMessageSink(report::ReportMessageSink sink)
{
    m_messageSink = std::move(sink);
}

// Replaces what is done with the opened report. With an empty function a run still validates,
// stages and opens its query, then closes it without output.
void TF_RConsumoObjetoCusto::setReportOutput(report::ReportOutput output)
{
    m_output = std::move(output);
}

// Builds one filter row and hands its three widgets back through the reference parameters, so the
// members are set once the call returns. The row is parented to the client area and the caller
// places it in the grid.
QWidget *TF_RConsumoObjetoCusto::codeField(TNumEdit *&edit, QLabel *&description, QToolButton *&search,
                                           const QString &editName, const QString &labelName,
                                           const QString &searchName)
{
    auto *row = new QWidget(clientArea());
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    edit = new TNumEdit(row);
    edit->setObjectName(editName);
    edit->setDecimals(0);
    edit->setShowSeparator(true);
    edit->setText(QString()); // empty until filled or focused
    edit->setFixedWidth(80);
    search = new QToolButton(row);
    search->setObjectName(searchName);
    search->setText(QStringLiteral("..."));
    // Without a focus policy a click on the button does not itself take the focus from the field;
    // the search handler decides where the focus goes.
    search->setFocusPolicy(Qt::NoFocus);
    search->setToolTip(QStringLiteral("Pesquisar (F3)"));
    description = descriptionLabel(labelName, row);
    layout->addWidget(edit);
    layout->addWidget(search);
    layout->addWidget(description, 1);
    return row;
}

void TF_RConsumoObjetoCusto::buildFilters()
{
    QWidget *area = clientArea();
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setVerticalSpacing(5);
    // Puts a caption in column 0 of the given row and returns the label, which the cost object row
    // needs to change its alignment.
    auto caption = [&](int row, const QString &name, const QString &text) {
        auto *label = new QLabel(text, area);
        label->setObjectName(name);
        grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };

    caption(0, QStringLiteral("Label1"), QStringLiteral("Empresa"));
    lcb_Empresa = new QComboBox(area);
    lcb_Empresa->setObjectName(QStringLiteral("lcb_Empresa"));
    grid->addWidget(lcb_Empresa, 0, 1);

    caption(1, QStringLiteral("Label2"), QStringLiteral("Período"));
    auto *periodo = new QWidget(area);
    auto *periodoLayout = new QHBoxLayout(periodo);
    periodoLayout->setContentsMargins(0, 0, 0, 0);
    cxDateEdit1 = new TDateField(periodo);
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    cxDateEdit1->setFixedWidth(110);
    auto *a = new QLabel(QStringLiteral("a"), periodo);
    a->setObjectName(QStringLiteral("Label3"));
    cxDateEdit2 = new TDateField(periodo);
    cxDateEdit2->setObjectName(QStringLiteral("cxDateEdit2"));
    cxDateEdit2->setFixedWidth(110);
    periodoLayout->addWidget(cxDateEdit1);
    periodoLayout->addWidget(a);
    periodoLayout->addWidget(cxDateEdit2);
    periodoLayout->addStretch(1);
    grid->addWidget(periodo, 1, 1);

    caption(2, QStringLiteral("Label7"), QStringLiteral("Família"));
    grid->addWidget(codeField(NumEdit3, Label8, b_pesquisaFamilia, QStringLiteral("NumEdit3"), QStringLiteral("Label8"),
                              QStringLiteral("b_pesquisaFamilia")),
                    2, 1);
    caption(3, QStringLiteral("Label9"), QStringLiteral("Grupo"));
    grid->addWidget(codeField(NumEdit4, Label10, b_pesquisaGrupo, QStringLiteral("NumEdit4"), QStringLiteral("Label10"),
                              QStringLiteral("b_pesquisaGrupo")),
                    3, 1);
    caption(4, QStringLiteral("Label5"), QStringLiteral("Material"));
    grid->addWidget(codeField(NumEdit1, Label4, b_pesquisaMaterial, QStringLiteral("NumEdit1"), QStringLiteral("Label4"),
                              QStringLiteral("b_pesquisaMaterial")),
                    4, 1);
    caption(5, QStringLiteral("Label12"), QStringLiteral("Almoxarifado"));
    grid->addWidget(codeField(NumEdit2, Label6, SpeedButton1, QStringLiteral("NumEdit2"), QStringLiteral("Label6"),
                              QStringLiteral("SpeedButton1")),
                    5, 1);

    QLabel *objetoCaption = caption(6, QStringLiteral("Label13"), QStringLiteral("Objeto Custo"));
    // The list beside it is several lines high, so the caption is aligned with its first line
    // instead of its middle.
    grid->setAlignment(objetoCaption, Qt::AlignLeft | Qt::AlignTop);
    auto *objetos = new QWidget(area);
    auto *objetosLayout = new QHBoxLayout(objetos);
    objetosLayout->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(objetos);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With no wrapping, one visible line is one line of the text, which is the unit the cost
    // object check works on.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab leaves the list as it leaves the other fields, instead of putting a tab character into a
    // code.
    Memo1->setTabChangesFocus(true);
    Memo1->setFixedSize(110, 70);
    Memo1->setToolTip(QStringLiteral("Um código por linha: Ctrl+Enter (ou Shift+Enter) começa outra linha; "
                                     "F3 pesquisa"));
    b_ObjetoCusto = new QToolButton(objetos);
    b_ObjetoCusto->setObjectName(QStringLiteral("b_ObjetoCusto"));
    b_ObjetoCusto->setText(QStringLiteral("..."));
    b_ObjetoCusto->setFocusPolicy(Qt::NoFocus);
    b_ObjetoCusto->setToolTip(QStringLiteral("Pesquisar (F3)"));
    Label11 = descriptionLabel(QStringLiteral("Label11"), objetos);
    objetosLayout->addWidget(Memo1, 0, Qt::AlignTop);
    objetosLayout->addWidget(b_ObjetoCusto, 0, Qt::AlignTop);
    objetosLayout->addWidget(Label11, 0, Qt::AlignTop);
    // The free room stays at the end of the row, so the list and its button keep their place when
    // "<Todos>" is hidden.
    objetosLayout->addStretch(1);
    grid->addWidget(objetos, 6, 1);

    ckObjetosFilhos = checkBox(QStringLiteral("ckObjetosFilhos"), QStringLiteral("Incluir Objetos Filhos"), true, area);
    grid->addWidget(ckObjetosFilhos, 7, 1);

    // The order of the items is a contract: captionCbFamilia and the options given to ReportChoice
    // work with the index, 0 for the summary by family and 1 for the summary by cost object.
    group_opcao = new TRadioGroup(QStringLiteral(" Opções "),
                                  {QStringLiteral("Resumo por Família"), QStringLiteral("Resumo por Objeto de Custo")}, 1,
                                  area);
    group_opcao->setObjectName(QStringLiteral("group_opcao"));
    group_opcao->setItemIndex(0);

    group_relatorio = new QGroupBox(QStringLiteral(" Relatório "), area);
    group_relatorio->setObjectName(QStringLiteral("group_relatorio"));
    auto *relatorioLayout = new QVBoxLayout(group_relatorio);
    // The caption is that of option 0. captionCbFamilia changes it with the option, because this
    // box shows the second level of either summary.
    cbFamilia = checkBox(QStringLiteral("cbFamilia"), QStringLiteral("Exibir Objeto de Custo"), true, group_relatorio);
    cbMaterial = checkBox(QStringLiteral("cbMaterial"), QStringLiteral("Exibir Materiais"), true, group_relatorio);
    CbDetalhe = checkBox(QStringLiteral("CbDetalhe"), QStringLiteral("Exibir Detalhes"), false, group_relatorio);
    relatorioLayout->addWidget(cbFamilia);
    relatorioLayout->addWidget(cbMaterial);
    relatorioLayout->addWidget(CbDetalhe);

    GroupBox1 = new QGroupBox(QStringLiteral("Itens"), area);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *itensLayout = new QVBoxLayout(GroupBox1);
    ckEstoque = checkBox(QStringLiteral("ckEstoque"), QStringLiteral("Estoque"), true, GroupBox1);
    ckMateriais = checkBox(QStringLiteral("ckMateriais"), QStringLiteral("Aplicação Direta (Materiais)"), false, GroupBox1);
    ckServico = checkBox(QStringLiteral("ckServico"), QStringLiteral("Aplicação Direta (Serviço)"), false, GroupBox1);
    itensLayout->addWidget(ckEstoque);
    itensLayout->addWidget(ckMateriais);
    itensLayout->addWidget(ckServico);

    // The index is bound as it stands to the VALOR parameter, 0 for "Custo Médio" and 1 for
    // "Última Compra", so reordering the items would change the query's input.
    rgp_Valor = new TRadioGroup(QStringLiteral("Valor"), {QStringLiteral("Custo Médio"), QStringLiteral("Última Compra")},
                                2, area);
    rgp_Valor->setObjectName(QStringLiteral("rgp_Valor"));
    rgp_Valor->setItemIndex(0);

    // stageAndOpen casts the chosen index to Comparacao, so the items must stay in the order of
    // that enum's values.
    rgp_Comparar = new TRadioGroup(QStringLiteral("Comparar com"),
                                   {report::ComparacaoNames::caption(report::Comparacao::Nenhum),
                                    report::ComparacaoNames::caption(report::Comparacao::Anterior),
                                    report::ComparacaoNames::caption(report::Comparacao::AnoAnterior)},
                                   3, area);
    rgp_Comparar->setObjectName(QStringLiteral("rgp_Comparar"));
    rgp_Comparar->setItemIndex(0);

    // One box under the other, in the order the user reads and fills them.
    grid->addWidget(group_opcao, 8, 0, 1, 2);
    grid->addWidget(group_relatorio, 9, 0, 1, 2);
    grid->addWidget(GroupBox1, 10, 0, 1, 2);
    grid->addWidget(rgp_Valor, 11, 0, 1, 2);
    grid->addWidget(rgp_Comparar, 12, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // An empty last row takes the spare height, so the boxes above keep their size when the window
    // grows.
    grid->setRowStretch(13, 1);

    // Top to bottom, except that "Valor" comes before "Itens".
    setTabOrder(lcb_Empresa, cxDateEdit1);
    // Each call places its second widget directly after its first, so the pairs must run as one
    // chain from first to last.
    setTabOrder(cxDateEdit1, cxDateEdit2);
    setTabOrder(cxDateEdit2, NumEdit3);
    setTabOrder(NumEdit3, NumEdit4);
    setTabOrder(NumEdit4, NumEdit1);
    setTabOrder(NumEdit1, NumEdit2);
    setTabOrder(NumEdit2, Memo1);
    setTabOrder(Memo1, ckObjetosFilhos);
    setTabOrder(ckObjetosFilhos, group_opcao);
    setTabOrder(group_opcao, cbFamilia);
    setTabOrder(cbFamilia, cbMaterial);
    setTabOrder(cbMaterial, CbDetalhe);
    setTabOrder(CbDetalhe, rgp_Valor);
    setTabOrder(rgp_Valor, ckEstoque);
    setTabOrder(ckEstoque, ckMateriais);
    setTabOrder(ckMateriais, ckServico);
    setTabOrder(ckServico, rgp_Comparar);

    resize(560, 610);
}

void TF_RConsumoObjetoCusto::bindHandlers()
{
    guardedConnect(NumEdit1, &TNumEdit::exited, this, &TF_RConsumoObjetoCusto::NumEdit1Exit);
    guardedConnect(NumEdit2, &TNumEdit::exited, this, &TF_RConsumoObjetoCusto::NumEdit2Exit);
    guardedConnect(NumEdit3, &TNumEdit::exited, this, &TF_RConsumoObjetoCusto::NumEdit3Exit);
    guardedConnect(NumEdit4, &TNumEdit::exited, this, &TF_RConsumoObjetoCusto::NumEdit4Exit);
    guardedConnect(NumEdit1, &TNumEdit::keyDown, this, &TF_RConsumoObjetoCusto::NumEdit1KeyDown);
    guardedConnect(NumEdit2, &TNumEdit::keyDown, this, &TF_RConsumoObjetoCusto::NumEdit2KeyDown);
    guardedConnect(NumEdit3, &TNumEdit::keyDown, this, &TF_RConsumoObjetoCusto::NumEdit3KeyDown);
    guardedConnect(NumEdit4, &TNumEdit::keyDown, this, &TF_RConsumoObjetoCusto::NumEdit4KeyDown);
    guardedConnect(b_ObjetoCusto, &QToolButton::clicked, this, &TF_RConsumoObjetoCusto::b_ObjetoCustoClick);
    guardedConnect(b_pesquisaMaterial, &QToolButton::clicked, this, &TF_RConsumoObjetoCusto::b_pesquisaMaterialClick);
    guardedConnect(SpeedButton1, &QToolButton::clicked, this, &TF_RConsumoObjetoCusto::SpeedButton1Click);
    guardedConnect(b_pesquisaFamilia, &QToolButton::clicked, this, &TF_RConsumoObjetoCusto::b_pesquisaFamiliaClick);
    guardedConnect(b_pesquisaGrupo, &QToolButton::clicked, this, &TF_RConsumoObjetoCusto::b_pesquisaGrupoClick);

    // A QPlainTextEdit has no keyDown or exited signal like TNumEdit, so eventFilter supplies both
    // steps for the list.
    Memo1->installEventFilter(this);
    guardedConnect(group_opcao, &TRadioGroup::clicked, this, &TF_RConsumoObjetoCusto::group_opcaoClick);
    // toggled also fires when code changes the box, so restoring "Exibir Detalhes" grays the level
    // boxes just as a click does.
    guardedConnect(CbDetalhe, &QCheckBox::toggled, this, &TF_RConsumoObjetoCusto::CbDetalheClick);
    // Fires for a choice by the user and for setCurrentIndex alike, but not when the same index is
    // set again; selecionaEmpresa covers that case.
    guardedConnect(lcb_Empresa, &QComboBox::currentIndexChanged, this, &TF_RConsumoObjetoCusto::ds_EmpresaDataChange);

    // The report queries bind the warehouse, family and group themselves, at the moment they open.
    connect(Q_Relatorio, &db::Query::beforeOpen, this, &TF_RConsumoObjetoCusto::Q_RelatorioBeforeOpen);
    connect(Q_RelatorioObjetoCusto, &db::Query::beforeOpen, this, &TF_RConsumoObjetoCusto::Q_RelatorioBeforeOpen);

    // The toolbar's "&Imprime" runs the report too; the run tells the two buttons apart by the sender.
    EventoImprimeFilho = [this](QObject *sender) { B_VisualizaClick(sender); };
    // The menu entries run without the busy flag and without moving the focus.
    guardedConnect(Visualiza1, &QAction::triggered, this, [this] { B_VisualizaClick(Visualiza1); });
    guardedConnect(Imprime1, &QAction::triggered, this, [this] { B_ImprimeClick(Imprime1); });
    guardedConnect(Sair1, &QAction::triggered, this, [this] { close(); });
}

bool TF_RConsumoObjetoCusto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        auto *press = static_cast<QKeyEvent *>(event);
        // A copy passed by reference: a handler sets it to 0 to say the key is used up, as
        // clickOnF3 does, and the event then goes no further.
        int key = press->key();
        runGuarded([&] { Memo1KeyDown(key, press->modifiers()); });
        if (key == 0)
            return true;
        // Ctrl+Enter or Shift+Enter (the key preview lets them through): a new line, never a
        // line break inside one.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // insertBlock starts a new text block, which is what selectLine walks through and
            // compares. Returning true below keeps the editor from handling the key a second time.
            Memo1->textCursor().insertBlock();
            Memo1->ensureCursorVisible();
            return true;
        }
    }
    if (watched == Memo1 && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching windows or opening a menu is no exit from the list.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            runGuarded([this] { Memo1Exit(); });
    }
    // Focus events continue to the base class after the exit step; the list still has to process
    // its own loss of focus.
    return TF_Print_Form::eventFilter(watched, event);
}

void TF_RConsumoObjetoCusto::showEvent(QShowEvent *event)
{
    TF_Print_Form::showEvent(event); // the show step first: defaults, company list
    // A spontaneous event comes from the window system, for instance when a minimised window
    // returns. Together with the flag this restores the filters once per screen, so a later show
    // does not overwrite what the user has changed since.
    if (event->spontaneous() || m_filtersRestored)
        return;
    // Set before the work, so a restore that fails is not tried again at the next show.
    m_filtersRestored = true;
    runGuarded([this] {
        // Assigned first and separately: if finding the scope throws, the member stays empty and
        // rememberFilters writes nothing.
        m_memoryScope = report::ScreenMemory::scope();
        const std::unique_ptr<QSettings> settings = librarySettings();
        report::ScreenMemory::restore(*this, *settings, m_memoryScope);
    });
}

void TF_RConsumoObjetoCusto::closeEvent(QCloseEvent *event)
{
    // Saved before the base class handles the event, so the filters are kept even if the close is
    // then ignored.
    rememberFilters();
    TF_Print_Form::closeEvent(event);
}

void TF_RConsumoObjetoCusto::rememberFilters() const
{
    // Only a screen on view restored them; a batch's screen leaves the user's choices alone.
    if (!m_filtersRestored || m_memoryScope.isEmpty())
        return;
    const std::unique_ptr<QSettings> settings = librarySettings();
    report::ScreenMemory::save(*this, *settings, m_memoryScope);
}

void TF_RConsumoObjetoCusto::FormCreate()
{
    // B_VisualizaClick overwrites the SQL of both queries with the analytic text when details are
    // asked for. These copies are what brings the summary text back in a later run.
    m_textoRelatorio = Q_Relatorio->sql();
    m_textoRelatorioObjetoCusto = Q_RelatorioObjetoCusto->sql();
    // The list starts empty, so the box starts in the state Memo1Exit gives it for an empty list:
    // checked and disabled.
    ckObjetosFilhos->setEnabled(false);
}

void TF_RConsumoObjetoCusto::FormShow()
{
    // The base step runs first, then the defaults. showEvent restores the remembered filters after
    // this, so the values set here last just where nothing was remembered.
    TF_Print_Form::FormShow();
    const QDate hoje = QDate::currentDate();
    cxDateEdit1->setDate(hoje);
    cxDateEdit2->setDate(hoje);
    captionCbFamilia();
    fillCompanyList();
    const db::Variant unificado = GetConfiguracao(QStringLiteral("Plano_contas_unificado"));
    // Null and anything but 1 count as false. The layouts read the member through a lambda, so
    // setting it after they were built is early enough.
    plano_conta_unificado = !unificado.isNull() && unificado.toDouble() == 1;
    // The clerk sees where typing goes from the start.
    focusVisibly(lcb_Empresa);
}

void TF_RConsumoObjetoCusto::fillCompanyList()
{
    // Closed first so that opening reads the companies afresh.
    q_Empresa->close();
    q_Empresa->open();
    {
        // Adding the first item and choosing the row would each fire currentIndexChanged. They are
        // blocked so that the warehouse is reset once, by the direct call at the end.
        const QSignalBlocker blocker(lcb_Empresa);
        lcb_Empresa->clear();
        // The code goes into the item's data, where codigoEmpresa reads it and selecionaEmpresa
        // searches for it; the name is display text.
        for (q_Empresa->first(); !q_Empresa->eof(); q_Empresa->next())
            lcb_Empresa->addItem(q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                                 q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat());
        // Starts on the row with code 0. Without such a row findData returns -1, nothing is
        // selected and codigoEmpresa answers 0 all the same.
        lcb_Empresa->setCurrentIndex(lcb_Empresa->findData(0.0));
    }
    // Reopening the list moves its current row, which resets the warehouse.
    ds_EmpresaDataChange();
}

// 0 stands both for the row with code 0 and for no selection. The warehouse lookups treat it as no
// restriction to one company.
double TF_RConsumoObjetoCusto::codigoEmpresa() const
{
    return lcb_Empresa->currentIndex() < 0 ? 0 : lcb_Empresa->currentData().toDouble();
}

// Selects a company by code and resets the warehouse exactly once on success, so a caller must set
// the warehouse afterwards. Returns false, changing nothing, when the code is not in the list.
bool TF_RConsumoObjetoCusto::selecionaEmpresa(double codigo)
{
    const int index = lcb_Empresa->findData(codigo);
    if (index < 0)
        return false;
    // Setting the index it already has emits no signal, so the reset is called directly; the other
    // branch gets it through currentIndexChanged.
    if (index == lcb_Empresa->currentIndex())
        ds_EmpresaDataChange();
    else
        lcb_Empresa->setCurrentIndex(index);
    return true;
}

// The box names the level below the one the report is summarised by: cost objects under families
// for index 0, families under cost objects otherwise.
void TF_RConsumoObjetoCusto::captionCbFamilia()
{
    cbFamilia->setText(group_opcao->ItemIndex() == 0 ? QStringLiteral("Exibir Objeto de Custo")
                                                     : QStringLiteral("Exibir Familia"));
}

void TF_RConsumoObjetoCusto::group_opcaoClick()
{
    captionCbFamilia();
}

void TF_RConsumoObjetoCusto::CbDetalheClick()
{
    const bool detalhes = CbDetalhe->isChecked();
    // With details on, both boxes turn partially checked and gray; with details off, both come
    // back checked, whatever the user had chosen before. The partial state matters later:
    // B_VisualizaClick compares with Qt::Checked, so both levels count as off in an analytic run.
    for (QCheckBox *box : {cbFamilia, cbMaterial}) {
        box->setTristate(detalhes);
        box->setCheckState(detalhes ? Qt::PartiallyChecked : Qt::Checked);
        box->setEnabled(!detalhes);
    }
    // The analytic report lists documents: there is nothing to set beside them.
    rgp_Comparar->setEnabled(!detalhes);
}

void TF_RConsumoObjetoCusto::Memo1Exit()
{
    // stageAndOpen uses the same test to decide that all cost objects are wanted. A list holding
    // just a line break is not empty in either place.
    const bool temTexto = !Memo1->toPlainText().isEmpty();
    ckObjetosFilhos->setEnabled(temTexto);
    if (!temTexto)
        ckObjetosFilhos->setChecked(true);
    Label11->setVisible(!temTexto);
}

// Shows the result of a lookup, in red when the code is unknown, and stores the key of the codes
// it was made with. refreshStaleDescriptions trusts that key, so text and key must be set
// together.
void TF_RConsumoObjetoCusto::showDescription(QLabel *label, double codigo, const db::Variant &found,
                                             const QString &describedKey)
{
    const report::CodeDescription description = report::CodeDescription::of(codigo, found);
    label->setText(description.text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, description.unknown ? QColor(Qt::red) : Navy);
    label->setPalette(palette);
    label->setProperty(DescribedKey, describedKey);
}

// Builds the text that tells whether a label is still right. Warehouse 12 within company 3 gives
// "12|3"; after a change to company 4 the same field gives "12|4", which no longer matches the
// stored key. Family and material depend on nothing else and use the bare code.
QString TF_RConsumoObjetoCusto::describedKey(const TNumEdit *edit) const
{
    const QString codigo = report::SearchStatements::integer(edit->Value());
    // The warehouse is looked up within the company and the group within the family: a description
    // describes its code together with them.
    if (edit == NumEdit2)
        return codigo + u'|' + report::SearchStatements::integer(codigoEmpresa());
    if (edit == NumEdit4)
        return codigo + u'|' + report::SearchStatements::integer(NumEdit3->Value());
    return codigo;
}

void TF_RConsumoObjetoCusto::NumEdit1Exit()
{
    const double codigo = NumEdit1->Value();
    db::Variant nome;
    // Code 0 means no filter, so the database is not asked and the description is made from a null
    // name.
    if (codigo != 0)
        nome = BuscaValor(QStringLiteral("TALVO_MAT.MATERIAL"), QStringLiteral("NOME"),
                          QStringLiteral("CODIGO_MATERIAL"), QString(), db::Variant::fromDouble(codigo));
    showDescription(Label4, codigo, nome, describedKey(NumEdit1));
}

void TF_RConsumoObjetoCusto::NumEdit2Exit()
{
    const double codigo = NumEdit2->Value();
    db::Variant nome;
    if (codigo != 0) {
        // The trailing space separates this from the company condition. For company 3 the text
        // becomes "TALVO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 AND CODIGO_EMPRESA = 3", the same
        // limits as in the warehouse search.
        QString condicao = QStringLiteral("TALVO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 ");
        if (codigoEmpresa() != 0)
            condicao += QStringLiteral("AND CODIGO_EMPRESA = ") + report::SearchStatements::integer(codigoEmpresa());
        nome = BuscaValor(QStringLiteral("TALVO_MAT.Almoxarifado"), QStringLiteral("Nome"),
                          QStringLiteral("Codigo_Almoxarifado"), condicao, db::Variant::fromDouble(codigo));
    }
    showDescription(Label6, codigo, nome, describedKey(NumEdit2));
}

void TF_RConsumoObjetoCusto::NumEdit3Exit()
{
    const double codigo = NumEdit3->Value();
    db::Variant nome;
    if (codigo != 0)
        nome = BuscaValor(QStringLiteral("talvo_mat.familia"), QStringLiteral("nome"),
                          QStringLiteral("codigo_familia"), QString(), db::Variant::fromDouble(codigo));
    // The family is described first, then the group is checked against it. Group 5 looked up in
    // family 2 holds "5|2"; with family 3 entered the key is "5|3", so the group is looked up
    // again. Leaving the field with the family unchanged costs no second lookup.
    showDescription(Label8, codigo, nome, describedKey(NumEdit3));
    // The group is looked up within the family: a clerk who changes the family sees at once
    // whether the group still belongs to it, not the old family's group name.
    if (NumEdit4->Value() != 0 && Label10->property(DescribedKey).toString() != describedKey(NumEdit4))
        NumEdit4Exit();
}

void TF_RConsumoObjetoCusto::NumEdit4Exit()
{
    const double codigo = NumEdit4->Value();
    db::Variant nome;
    // The lookup is tied to the family field's current value, so a group code is searched in
    // family 0 when no family is given.
    if (codigo != 0)
        nome = BuscaValor(QStringLiteral("talvo_mat.grupo"), QStringLiteral("nome"), QStringLiteral("codigo_grupo"),
                          QStringLiteral("codigo_familia = ") + report::SearchStatements::integer(NumEdit3->Value()),
                          db::Variant::fromDouble(codigo));
    showDescription(Label10, codigo, nome, describedKey(NumEdit4));
}

void TF_RConsumoObjetoCusto::refreshStaleDescriptions()
{
    // Started from the menu (Ctrl+L) the focused field has not been left, and a family changed since
    // its group was looked up leaves the group's description behind: each description the header
    // prints is made to describe the code it stands beside.
    const std::pair<TNumEdit *, void (TF_RConsumoObjetoCusto::*)()> fields[] = {
        {NumEdit3, &TF_RConsumoObjetoCusto::NumEdit3Exit},
        {NumEdit4, &TF_RConsumoObjetoCusto::NumEdit4Exit},
        {NumEdit1, &TF_RConsumoObjetoCusto::NumEdit1Exit},
        {NumEdit2, &TF_RConsumoObjetoCusto::NumEdit2Exit},
    };
    // Runs parallel to fields, so both arrays must keep the same order. The family comes before
    // the group: its exit step may refresh the group already, whose key then matches and spares a
    // second lookup.
    const QLabel *labels[] = {Label8, Label10, Label4, Label6};
    for (int i = 0; i < 4; ++i)
        if (labels[i]->property(DescribedKey).toString() != describedKey(fields[i].first))
            (this->*fields[i].second)();
}

void TF_RConsumoObjetoCusto::ds_EmpresaDataChange()
{
    // A warehouse is looked up within its company, so a company change clears it. The exit step
    // then brings the label and its key in line with the 0.
    NumEdit2->setValue(0);
    NumEdit2Exit();
}

// Fills the three parameters that bindReportParams leaves out, from the fields as they stand when
// the query opens. It runs by signal for the two report queries and is called directly for the
// comparison query, which has no such connection.
void TF_RConsumoObjetoCusto::Q_RelatorioBeforeOpen(db::Query *query)
{
    query->paramByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setAsFloat(NumEdit2->Value());
    query->paramByName(QStringLiteral("CODIGO_FAMILIA")).setAsFloat(NumEdit3->Value());
    query->paramByName(QStringLiteral("CODIGO_GRUPO")).setAsFloat(NumEdit4->Value());
}

// Never returns: after the message and the focus move it throws EAbort. Callers rely on this, as
// the code after a refused check takes the check as passed, for instance when it reads both dates.
void TF_RConsumoObjetoCusto::refuse(QMessageBox::Icon icon, const QString &message, QWidget *field)
{
    if (m_messageSink)
        m_messageSink(icon, message, this);
    focusVisibly(field);
    throw EAbort();
}

// Checks the listed lines against the database, stages the accepted codes and returns the caption
// for the report header. Codes 10 and 20 give "10 - 20", a single code 10 gives "10 - " followed
// by its description, and an empty list gives an empty text. The first refused line in list order
// ends the run with EAbort.
QString TF_RConsumoObjetoCusto::stageCostObjects()
{
    struct Accepted
    {
        // The code as the server returned it, which need not be spelled like the line: " 12" may
        // stand for 12.
        qint64 codigo;
        QString descricao;
    };
    // The answer for each line as typed: a line typed again is the same check with the same answer.
    QHash<QString, Accepted> accepted;
    QSet<QString> refused;
    // Accepted codes are written a few hundred to a statement; before a refusal the ones of the
    // earlier lines are written, as a line-by-line run would have left them.
    QList<db::Variant> pending;
    auto stagePending = [&] {
        // Clearing after the write keeps a later call from staging the same codes twice.
        InsereClausulaIn(1, pending);
        pending.clear();
    };

    // Counts lines, not distinct codes: "7" and "07" make 2, and the caption then reads "7 - 7".
    int count = 0;
    QString caption;
    QString descricao;
    // Cleared before any check, so the codes of an earlier run do not remain, even when the list
    // is now empty.
    LimpaClausulaIn(1);
    const QStringList lines = report::costObjectLines(Memo1->toPlainText());
    // Kept as a copy because the shared check replaces the query's text; it is both the model for
    // that text and what is put back.
    const QStringList checkText = Q_ValidaObjetoCusto->sql();
    constexpr qsizetype porConsulta = 250;
    // Works in slices: 600 lines are taken as 0 to 249, 250 to 499 and 500 to 599. A refusal in
    // one slice ends the run before the next is checked.
    for (qsizetype inicio = 0; inicio < lines.size(); inicio += porConsulta) {
        const qsizetype fim = std::min(lines.size(), inicio + porConsulta);
        // The lines of digits alone are checked together, each a bound value of the one statement:
        // such a line names its code on either server, so the rows tell each line's answer.
        QHash<qint64, QString> perCode; // code -> the first line naming it
        // Gathers what still needs an answer. Lines answered in an earlier slice are skipped, and
        // "7" and "07" share code 7, so just the first of them is sent.
        for (qsizetype n = inicio; n < fim; ++n) {
            const qint64 codigo = plainCode(lines[n]);
            if (codigo >= 0 && !accepted.contains(lines[n]) && !refused.contains(lines[n]) && !perCode.contains(codigo))
                perCode.insert(codigo, lines[n]);
        }
        if (!perCode.isEmpty()) {
            // A hash gives its values in no useful order, so the list is fixed once here and the
            // rows are later matched by code, not by position.
            const QStringList typed = perCode.values();
            // The check keeps its one-line text for the next line checked alone, however this ends.
            struct RestoreText
            {
                db::Query *query;
                const QStringList &text;
                // Runs at the end of this block, also when open throws. The loop below needs the
                // one-line text back, since it binds the single parameter.
                ~RestoreText() { query->setSql(text); }
            } restore{Q_ValidaObjetoCusto, checkText};
            // The text is made for exactly as many parameters as there are values, so the loop
            // below must bind each of them.
            Q_ValidaObjetoCusto->setSql(report::costObjectCheckOfMany(checkText, typed.size()));
            for (qsizetype i = 0; i < typed.size(); ++i)
                Q_ValidaObjetoCusto->paramByName(report::costObjectCheckParam(i)).setAsString(typed[i]);
            Q_ValidaObjetoCusto->open();
            QHash<qint64, QString> found;
            for (Q_ValidaObjetoCusto->first(); !Q_ValidaObjetoCusto->eof(); Q_ValidaObjetoCusto->next())
                found.insert(Q_ValidaObjetoCusto->fieldByName(QStringLiteral("codigo_objeto_custo")).asInteger(),
                             Q_ValidaObjetoCusto->fieldByName(QStringLiteral("descricao")).asString());
            Q_ValidaObjetoCusto->close();
            // Goes over the lines again instead of the sent values, so that other spellings of the
            // same code get their answer too.
            for (qsizetype n = inicio; n < fim; ++n) {
                const qint64 codigo = plainCode(lines[n]);
                if (codigo < 0 || accepted.contains(lines[n]) || refused.contains(lines[n]))
                    continue;
                const auto row = found.constFind(codigo);
                // A code without a row is just noted here. The refusal waits for the loop below,
                // which goes in list order, so an earlier bad line of another form is still the
                // one reported.
                if (row == found.constEnd())
                    refused.insert(lines[n]);
                else
                    accepted.insert(lines[n], Accepted{codigo, *row});
            }
        }

        // Takes the lines as listed, which fixes the order of the caption and of the staged codes.
        for (qsizetype n = inicio; n < fim; ++n) {
            const QString &line = lines[n];
            auto known = accepted.constFind(line);
            if (known == accepted.constEnd() && !refused.contains(line)) {
                // Any other line is checked alone, as the server reads it (" 12", "1e1", "12.0").
                Q_ValidaObjetoCusto->close();
                Q_ValidaObjetoCusto->paramByName(QStringLiteral("codigo_objeto_custo")).setAsString(line);
                Q_ValidaObjetoCusto->open();
                // No row means refused: known stays at the end iterator and the next block ends
                // the run.
                if (Q_ValidaObjetoCusto->isEmpty())
                    refused.insert(line);
                else
                    known = accepted.insert(line, Accepted{Q_ValidaObjetoCusto->fieldByName(QStringLiteral("codigo_objeto_custo")).asInteger(),
                                                           Q_ValidaObjetoCusto->fieldByName(QStringLiteral("descricao")).asString()});
            }
            if (known == accepted.constEnd()) {
                stagePending();
                if (m_messageSink)
                    m_messageSink(QMessageBox::Critical,
                                  QStringLiteral("Objeto Custo (") + echoedText(line)
                                      + QStringLiteral(") não cadastrado ou não permitido para o usuário!"),
                                  this);
                // Message first, then the focus on the list, then the refused line selected for
                // correction.
                focusVisibly(Memo1);
                selectLine(*Memo1, line);
                throw EAbort();
            }
            // The test below asks whether the code survives a cast to 32 bits: 12 does and is
            // staged as an integer, while 3000000000 would come back as -1294967296 and is staged
            // as a double.
            const qint64 codigo = known->codigo;
            // Overwritten by each line, as it is used just when a single line was accepted.
            descricao = known->descricao;
            // A code beyond 32 bits is staged whole rather than cut into another cost object's code.
            pending << (codigo == qint64(qint32(codigo)) ? db::Variant::fromInt32(qint32(codigo))
                                                         : db::Variant::fromDouble(double(codigo)));
            if (!caption.isEmpty())
                caption += QStringLiteral(" - ");
            caption += QString::number(codigo); // appended in place: a long list stays linear
            ++count;
        }
    }
    // In a run without refusals this is the one write: pending has grown over all slices.
    stagePending();
    if (count == 1)
        caption += QStringLiteral(" - ") + descricao;
    return caption;
}

// Closes the queries a run may have opened. The company query is left out, since it belongs to
// showing the screen and not to a run.
void TF_RConsumoObjetoCusto::closeQueries()
{
    Q_Relatorio->close();
    Q_RelatorioObjetoCusto->close();
    Q_ValidaObjetoCusto->close();
    Q_RelatorioComparacao->close();
}

// Runs work with a cancellable wait where a window can own it, and turns a cancelled statement
// into EAbort. Other exceptions pass through unchanged.
void TF_RConsumoObjetoCusto::watchStatements(const std::function<void()> &work)
{
    try {
        // A screen on view shows the wait and offers to cancel, also while a statement waits for a
        // lock another session holds; one that is never shown (the batch) keeps whatever its caller
        // watches the statements with.
        std::optional<report::QueryWait> wait;
        db::Database *database = db::Database::byAlias(Alias);
        // A screen that is not visible falls back to m_waitOwner; when that is null too, no wait
        // is created and work runs as it is.
        QWidget *owner = isVisible() ? this : m_waitOwner.data();
        // The wait lives inside the try block, so it is gone before the handler below runs.
        if (owner && database)
            wait.emplace(*database, owner);
        work();
    } catch (const db::StatementCancelled &) {
        // The user stopped the run: it ends as quietly as a validation.
        throw EAbort();
    }
}

// One complete run, for viewing and for printing, with sender choosing the device. The order of
// the steps is part of the behaviour: cheap checks on the fields come before the filters are
// saved, and that comes before any report statement is opened.
void TF_RConsumoObjetoCusto::B_VisualizaClick(QObject *sender)
{
    TF_Print_Form::B_VisualizaClick(sender);

    // A partially checked level box counts as false, which is how an analytic run reaches decide
    // with both levels off.
    const report::ReportOptions options{group_opcao->ItemIndex(), CbDetalhe->isChecked(),
                                        cbFamilia->checkState() == Qt::Checked,
                                        cbMaterial->checkState() == Qt::Checked};
    const report::ReportChoice choice = report::ReportChoice::decide(options);

    // 1. Summary or analytic text.
    if (options.detalhes) {
        // The text is set in both branches on each run, because the previous run may have left
        // either kind in the queries.
        Q_Relatorio->setSql(Q_RelatorioDetalhe->sql());
        Q_RelatorioObjetoCusto->setSql(Q_RelatorioObjetoCustoDetalhe->sql());
    } else {
        Q_Relatorio->setSql(m_textoRelatorio);
        Q_RelatorioObjetoCusto->setSql(m_textoRelatorioObjetoCusto);
    }

    // 2 to 4. Validations; the field refused gets the focus back.
    if (finalBeforeInitial(cxDateEdit1, cxDateEdit2))
        refuse(QMessageBox::Information, QStringLiteral("Data Inicial não pode ser maior que Data Final!"),
               cxDateEdit1);
    // An invalid initial date gets the focus first; the final date gets it when the initial one is
    // valid. From here on both dates can be read.
    if (!cxDateEdit1->hasValidDate() || !cxDateEdit2->hasValidDate())
        refuse(QMessageBox::Information, QStringLiteral("Período não informado corretamente!"),
               cxDateEdit1->hasValidDate() ? cxDateEdit2 : cxDateEdit1);
    if (!ckEstoque->isChecked() && !ckMateriais->isChecked() && !ckServico->isChecked())
        refuse(QMessageBox::Information, QStringLiteral("Selecione pelo menos um Item!"), ckEstoque);
    // Kept at each run too, not only at close: a host that ends without closing its windows still
    // finds the filters of the last report.
    rememberFilters();

    // Declared before the database work so that a refusal, a cancel or an error also closes the
    // queries. They close when this method returns, so the output function must have finished with
    // the query by then.
    struct CloseQueries
    {
        TF_RConsumoObjetoCusto *screen;
        ~CloseQueries() { screen->closeQueries(); }
    } cleanUp{this};

    // 5 to 9 touch the database: from the staging on, a wait is shown and can be cancelled.
    report::ReportLayout *layout = nullptr;
    db::Query *query = nullptr;
    // Both pointers are filled if the work completes; any failure leaves by exception, so the
    // output never sees them null.
    watchStatements([&] { std::tie(layout, query) = stageAndOpen(choice); });

    // 10. Output.
    const report::ReportDevice device = sender == B_Imprime ? report::ReportDevice::Printer
                                                             : report::ReportDevice::Screen;
    // Outside watchStatements, so the wait is gone by the time the report is shown or printed.
    if (m_output)
        m_output(*layout, *query, device, this);
}

// Prepares everything the output needs and returns the layout with its open query. Both belong to
// the screen, not to the caller. The dates must have been validated already, because they are read
// here without a check.
std::pair<report::ReportLayout *, db::Query *> TF_RConsumoObjetoCusto::stageAndOpen(const report::ReportChoice &choice)
{
    // 5. Cost objects.
    const bool todosObjetos = Memo1->toPlainText().isEmpty();
    // Called for an empty list as well, since it also clears the codes staged by an earlier run.
    const QString objetosCaption = stageCostObjects();

    // 6 to 8. Captions shared by the ten layouts.
    refreshStaleDescriptions();
    report::ReportLayoutSet &set = *m_layouts;
    // Captions go to all layouts, not just the chosen one, so this part does not depend on the
    // choice made below.
    set.setCaptionInAll(QStringLiteral("lblValorUnitario"), report::ReportCaptions::valorUnitario(rgp_Valor->ItemIndex()));
    set.setCaptionInAll(QStringLiteral("lblFamilia"), report::ReportCaptions::filtro(NumEdit3->text(), Label8->text()));
    set.setCaptionInAll(QStringLiteral("lblGrupo"), report::ReportCaptions::filtro(NumEdit4->text(), Label10->text()));
    set.setCaptionInAll(QStringLiteral("lblMaterial"), report::ReportCaptions::filtro(NumEdit1->text(), Label4->text()));
    set.setCaptionInAll(QStringLiteral("lblMateriais"),
                        report::ReportCaptions::materiais(ckEstoque->isChecked(), ckMateriais->isChecked(),
                                                          ckServico->isChecked()));

    // 9. Parameters, layout, open. With a comparison the same text runs first over the other
    // period; only its printed lines are kept, so its rows are gone before the period's are read.
    db::Query *query = choice.query == u"Q_Relatorio" ? Q_Relatorio : Q_RelatorioObjetoCusto;
    const QDate inicial = cxDateEdit1->date(), final = cxDateEdit2->date();
    const report::ComparisonPeriod comparison =
        report::ComparisonPeriod::of(inicial, final, report::Comparacao(rgp_Comparar->ItemIndex()));
    // Checking the box here is needed although it disables "Comparar com": a disabled group keeps
    // its chosen item. The layout must have a comparison form as well, otherwise the plain report
    // is run.
    const bool compare = comparison.isValid() && !CbDetalhe->isChecked()
                         && report::ReportLayoutSet::hasComparison(choice.layout);
    report::ReportLayout &layout = compare ? set.comparedLayout(choice.layout) : set.layout(choice.layout);
    std::shared_ptr<const report::RowSource> earlier;
    if (compare) {
        Q_RelatorioComparacao->close();
        // The text is copied at each run, after B_VisualizaClick has set it, so both periods are
        // read by the same statement.
        Q_RelatorioComparacao->setSql(query->sql());
        bindReportParams(Q_RelatorioComparacao, choice, comparison.inicial, comparison.final, todosObjetos);
        // Called directly, as beforeOpen of this query is not connected to it.
        Q_RelatorioBeforeOpen(Q_RelatorioComparacao);
        Q_RelatorioComparacao->open();
        earlier = report::ComparedRowSource::printedLines(report::QueryRowSource(Q_RelatorioComparacao),
                                                          layout.report().layout(),
                                                          report::ComparisonLayout::keptColumns());
        Q_RelatorioComparacao->close();
        // The other month's pages in the cache would sit beside the period's: the peak stays that
        // of one period.
        if (db::Database *database = db::Database::byAlias(Alias))
            database->releaseCacheMemory();
        layout.setCaption(report::ComparisonLayout::captionSlot, comparison.caption());
    }
    // Closed before binding, so the open below runs the statement with the new values.
    query->close();
    bindReportParams(query, choice, inicial, final, todosObjetos);

    layout.setCaption(QStringLiteral("lblObjetoCusto"),
                      todosObjetos ? report::ReportCaptions::todosObjetosCusto() : objetosCaption);
    layout.report().setDocumentName(report::ReportCaptions::nomeDocumento(inicial, final, choice.tipo == 1));
    layout.setPeriodo(inicial, final);
    layout.setQuery(query);
    // Opening fires beforeOpen, which binds the warehouse, family and group; the other parameters
    // must be bound by now.
    query->open();
    if (compare) {
        // Joins the open query with the lines kept from the other period. earlier is moved from
        // here and must not be used afterwards.
        layout.setRowSource(std::make_shared<report::ComparedRowSource>(
            std::make_shared<report::QueryRowSource>(query), std::move(earlier), layout.report().layout(),
            report::ComparisonLayout::columns()));
    }
    return {&layout, query};
}

// Shared by the main and the comparison run, which therefore differ in their dates alone. The
// screen's fields are read at each call.
void TF_RConsumoObjetoCusto::bindReportParams(db::Query *query, const report::ReportChoice &choice,
                                              const QDate &inicial, const QDate &final, bool todosObjetos)
{
    auto flag = [](bool on) { return on ? 1.0 : 0.0; };
    query->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigoEmpresa());
    // Both dates are bound at 00:00, so DATA_FINAL is the start of the last day, not its end.
    query->paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(QDateTime(inicial, QTime(0, 0)));
    query->paramByName(QStringLiteral("DATA_FINAL")).setAsDateTime(QDateTime(final, QTime(0, 0)));
    query->paramByName(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(NumEdit1->Value());
    query->paramByName(QStringLiteral("ESTOQUE")).setAsFloat(flag(ckEstoque->isChecked()));
    query->paramByName(QStringLiteral("ADMATERIAL")).setAsFloat(flag(ckMateriais->isChecked()));
    query->paramByName(QStringLiteral("ADSERVICO")).setAsFloat(flag(ckServico->isChecked()));
    query->paramByName(QStringLiteral("incluir_filhos"))
        .setAsString(ckObjetosFilhos->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    query->paramByName(QStringLiteral("tipo")).setAsFloat(choice.tipo);
    // The name of this parameter comes from the choice, because the two report texts call their
    // second level differently.
    query->paramByName(choice.exibeNivelParam).setAsFloat(choice.exibeNivel);
    query->paramByName(QStringLiteral("exibe_material")).setAsFloat(choice.exibeMaterial);
    query->paramByName(QStringLiteral("TODOS_OBJ_CUSTO")).setAsFloat(flag(todosObjetos));
    query->paramByName(QStringLiteral("VALOR")).setAsInteger(rgp_Valor->ItemIndex());
}
