/*
 * Runs a modal lookup described by parametrosPesquisa and returns one column of the chosen rows as
 * a list of strings, from the current row or from several ticked ones. Open runs the SELECT once
 * to learn its fields, binds them to the fixed columns of the grid and shows the dialog, whereupon
 * FormShow starts the first filtered search. Each search goes back to the caller's SELECT and adds
 * the word and the situation afresh, so filters do not pile up. The parameters serve all these
 * steps and are reset when a lookup ends, so the caller fills them before each Open.
 */
#include "lookup/C_PesquisaGlobal5Report.h"

#include "lookup/BusyCursor.h"
#include "lookup/LookupGrid.h"
#include "lookup/LookupGridModel.h"
#include "lookup/MarkedQueryText.h"

#include "dataaccess/Query.h"
#include "framework/Guard.h"
#include "framework/LibraryApplication.h"
#include "framework/OkMessage.h"
#include "framework/ToolBarStrip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {
// The parent owns the button and must not be null, because its style supplies the icon.
QToolButton *iconButton(QWidget *parent, const QString &name, QStyle::StandardPixmap icon, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // A click leaves the focus where it was, so Enter keeps the meaning enterPressed gives it
    // there.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : LookupForm(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    resize(526, 380);
    move(209, 128);

    B_OK = toolBarStrip()->addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QStringLiteral("Confirma a escolha"), 60);
    B_Cancela = toolBarStrip()->addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                                          QStringLiteral("Fecha sem escolher"), 75);
    B_Localiza = toolBarStrip()->addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                           QStringLiteral("Localiza pela palavra digitada"), 80);
    B_Localiza->setEnabled(false);
    B_Tabela = toolBarStrip()->addButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"), QString(), 70);
    setToolButtonVisible(B_Tabela, false);

    createSearchControls(lookup::operatorsLikeFirst());
    Panel1 = new QFrame(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    pnlAtivo = new QFrame(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto *ativoLayout = new QHBoxLayout(pnlAtivo);
    ativoLayout->setContentsMargins(0, 0, 0, 0);
    ativoLayout->addWidget(chkAtivos);
    ativoLayout->addWidget(chkInativos);
    ativoLayout->addStretch(1);

    auto *panelLayout = new QGridLayout(Panel1);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->setHorizontalSpacing(6);
    panelLayout->setVerticalSpacing(0);
    for (QWidget *w : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(ComboBox2),
                       static_cast<QWidget *>(Word_Search), static_cast<QWidget *>(RadioMaiuscula),
                       static_cast<QWidget *>(RadioMinuscula), static_cast<QWidget *>(RadioIdentico)})
        w->setParent(Panel1);
    ComboBox1->setMinimumWidth(120);
    ComboBox2->setMinimumWidth(90);
    panelLayout->addWidget(ComboBox1, 0, 0);
    panelLayout->addWidget(ComboBox2, 0, 1);
    panelLayout->addWidget(Word_Search, 0, 2);
    // Spans rows 1 and 2 and columns 0 to 2, beside the two lower radios.
    panelLayout->addWidget(pnlAtivo, 1, 0, 2, 3, Qt::AlignTop);
    panelLayout->setColumnStretch(2, 1);
    panelLayout->addWidget(RadioMaiuscula, 0, 3);
    panelLayout->addWidget(RadioMinuscula, 1, 3);
    panelLayout->addWidget(RadioIdentico, 2, 3);

    pnlMultiplasSelecao = new QFrame(clientArea());
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    b_SelecionarTodos = iconButton(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"),
                                   QStyle::SP_DialogApplyButton, QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = iconButton(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"),
                                  QStyle::SP_DialogCancelButton, QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = iconButton(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"),
                                   QStyle::SP_BrowserReload, QStringLiteral("Inverter Seleção"));
    auto *multiLayout = new QHBoxLayout(pnlMultiplasSelecao);
    multiLayout->setContentsMargins(4, 2, 4, 2);
    multiLayout->addWidget(b_SelecionarTodos);
    multiLayout->addWidget(b_DesmarcarTodos);
    multiLayout->addWidget(b_InverterSelecao);
    multiLayout->addStretch(1);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(pnlMultiplasSelecao);

    const DialogMenu menu1 = createDialogMenu(QStringLiteral("&Localizar"), [this] { B_LocalizaClick(); },
                                              [this] { B_OKClick(); }, [this] { B_CancelaClick(); });
    PopupMenu1 = menu1.menu;
    Pesquisar1 = menu1.search;
    OK1 = menu1.ok;
    Cancela1 = menu1.cancel;
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = addMenuItem(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar"), {},
                             [this] { Localizar1Click(); }, QStringLiteral("Enter"));
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { showPanelMenu(PopupMenu2, Word_Search, Word_Search->mapToGlobal(at)); });

    guardedConnect(B_OK, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::B_OKClick);
    guardedConnect(B_Cancela, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::B_CancelaClick);
    guardedConnect(B_Localiza, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::B_LocalizaClick);
    // clicked is emitted for the user's clicks and not for setChecked, so the ticks set in
    // situacaoClick and FormShow do not start a search of their own. The lambda passes the box
    // along so that the handler knows which one to tick back.
    guardedConnect(chkAtivos, &QCheckBox::clicked, this, [this] { situacaoClick(chkAtivos); });
    guardedConnect(chkInativos, &QCheckBox::clicked, this, [this] { situacaoClick(chkInativos); });
    guardedConnect(Word_Search, &QLineEdit::textChanged, this, &TF_PesquisaGlobal5Report::Word_SearchChange);
    guardedConnect(DBGrid1, &QAbstractItemView::doubleClicked, this,
                   &TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick);
    guardedConnect(b_SelecionarTodos, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::b_SelecionarTodosClick);
    guardedConnect(b_DesmarcarTodos, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::b_DesmarcarTodosClick);
    guardedConnect(b_InverterSelecao, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::b_InverterSelecaoClick);

    // The caller fills the parameters between construction and Open.
    LimparParametros(); // FormCreate
    routeKeys();
}

// Assigning a fresh struct puts every field back to its default, also one added later.
void TF_PesquisaGlobal5Report::LimparParametros()
{
    parametrosPesquisa = TParametrosPesquisa();
}

// Starts again from the caller's SELECT, which drops any word or situation condition a previous
// search added, and runs it unfiltered. As search calls this first, each search runs the query
// twice: once plain and once with its conditions.
void TF_PesquisaGlobal5Report::RecarregarConsulta()
{
    setQueryText(lookup::MarkedQueryText::wrappedAsT(parametrosPesquisa.Sql));
    clearHeldValue();
    openQuery();
}

lookup::SearchPredicate TF_PesquisaGlobal5Report::Predicado(const QString &operador, const QString &valor) const
{
    return lookup::predicado(operador, valor);
}

// Null means a cancel or a failure, and the failure has by then been passed to the application's
// handler. After an accept the caller owns the list, which is empty when several rows were shown
// and none was ticked.
std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open()
{
    try {
        pnlMultiplasSelecao->setVisible(multipleChoice());
        // A field name given by the caller wins. Without one, the letters ATIVO anywhere in the
        // SELECT, in either case, select that name and bring up the situation boxes.
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty() && parametrosPesquisa.Sql.toUpper().contains(QLatin1String("ATIVO")))
            parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!parametrosPesquisa.nomeCampoAtivo.isEmpty());
        // An empty binding makes QueryAfterOpen return at once, so the first run is not laid out
        // by the columns of the previous lookup.
        m_binding = {};
        gridModel()->setColumnMap({}); // nothing bound while the new text runs
        RecarregarConsulta();
        setToolButtonVisible(B_Localiza, true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);

        // Possible only now, since the field names are known once the query has run.
        m_binding = lookup::ReportGridBinding::bind(Query->fieldNames(), multipleChoice(), parametrosPesquisa.nomeCampoAtivo);
        gridModel()->setColumnMap(m_binding.resultColumn);
        gridModel()->setCheckColumn(multipleChoice() ? lookup::ReportGridBinding::CheckColumn : -1);
        gridModel()->setTitle(lookup::ReportGridBinding::CheckColumn, QString());
        // isHidden tells whether the panel itself was hidden. isVisible would be false here in any
        // case, because the dialog is not on screen yet.
        gridModel()->setInactiveColumn(pnlAtivo->isHidden() ? -1 : m_binding.activeResultColumn);
        // Called directly because the binding was still empty while RecarregarConsulta ran, so the
        // columns have had no layout so far.
        QueryAfterOpen();

        ComboBox1->clear();
        // The list comes from the binding and not straight from the query, and DefaultField counts
        // from 1 over it.
        ComboBox1->addItems(m_binding.fieldList);
        ComboBox1->setCurrentIndex(int(parametrosPesquisa.DefaultField.toInt64()) - 1);
        ComboBox2->setCurrentIndex(int(parametrosPesquisa.DefaultOperator.toInt64()) - 1);
        m_tag = 1;
    } catch (...) {
        // The caller sees no list, as after a cancel, and the user learns why from the handler.
        const std::exception_ptr failure = std::current_exception();
        // A failure here never reaches exec, so done() cannot reset the parameters and it has to
        // happen at this point, before the handler is called.
        LimparParametros();
        closeQuery();
        LibraryApplication::handleException(failure);
        return nullptr;
    }

    const bool accepted = exec() == QDialog::Accepted;
    std::unique_ptr<QStringList> result;
    if (accepted) {
        // collectResult still needs ResultField and the choice mode, so after an accept the reset
        // comes second. After a cancel done() has already made it.
        result = collectResult();
        LimparParametros();
    }
    closeQuery();
    return result;
}

const QString TF_PesquisaGlobal5Report::SituacaoMessage =
    QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\"!");

// The column depends on the mode: with a ResultField of 2, single choice reads column 1 of the
// query, while multiple choice reads column 2 of the model, where SEL takes position 0. It needs
// the open query and the parameters as they were during the lookup.
std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::collectResult()
{
    auto list = std::make_unique<QStringList>();
    const int resultField = int(parametrosPesquisa.ResultField.toInt64());
    LookupGridModel *model = gridModel();
    if (multipleChoice()) {
        // SEL is column 0, so the position from 1 over the data columns is the position from 0.
        if (model->rowCount() == 1) {
            // The only row counts as chosen whether or not it is ticked, so accepting a search
            // with one hit needs no tick.
            list->append(model->value(0, resultField).toString());
        } else {
            // The values keep the order of the rows in the grid, not the order in which they were
            // ticked.
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->sel(row) == 1)
                    list->append(model->value(row, resultField).toString());
        }
    } else {
        list->append(currentValue(resultField - 1).toString());
    }
    return list;
}

// QDialog sends accept, reject and the closing of its window through done, so one test here covers
// each way of cancelling. An accept leaves the parameters alone because Open still reads them.
void TF_PesquisaGlobal5Report::done(int result)
{
    if (result != QDialog::Accepted) // FormCloseQuery
        LimparParametros();
    LookupForm::done(result);
}

// Sizes and hides the grid's columns by the current binding. The grid has a fixed set of columns
// and a lookup shows only those its fields were bound to.
void TF_PesquisaGlobal5Report::QueryAfterOpen()
{
    if (m_binding.resultColumn.isEmpty())
        return;
    QHeaderView *titles = DBGrid1->horizontalHeader();
    for (int column = 0; column < lookup::ReportGridBinding::ColumnCount; ++column)
        DBGrid1->setColumnHidden(column, !m_binding.visible.at(column));
    // Up to three columns share the grid's width evenly; more are each fitted to their content and
    // the user scrolls.
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(false);
    DBGrid1->resizeColumnsToContents();
    titles->setMinimumSectionSize(20);
    // Stretching comes after the reset to Interactive above, so a column stretched for an earlier
    // lookup does not stay so when the next one is fitted to its content.
    if (!m_binding.fitToContents)
        for (int column = 0; column < lookup::ReportGridBinding::ColumnCount; ++column)
            if (column != lookup::ReportGridBinding::CheckColumn && m_binding.visible.at(column))
                titles->setSectionResizeMode(column, QHeaderView::Stretch);
    if (multipleChoice()) {
        // Fixed keeps the tick column at 41 pixels: it takes no part in the stretching and the
        // user cannot drag it.
        titles->setSectionResizeMode(lookup::ReportGridBinding::CheckColumn, QHeaderView::Fixed);
        titles->resizeSection(lookup::ReportGridBinding::CheckColumn, 41);
    }
    // Section 1 is the first data column, as 0 is the tick column. A content width of 32 is raised
    // to 50, and one of 80 is kept.
    if (m_binding.fitToContents && titles->sectionSize(1) < 50)
        titles->resizeSection(1, 50);
}

void TF_PesquisaGlobal5Report::FormShow()
{
    // Open does not clear the word box, so its text is selected and the first key typed replaces
    // it.
    Word_Search->setFocus();
    Word_Search->selectAll();
    // Set without their click handlers: the list is searched once, below, with this filter.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // Passing false keeps the dialog open even when this first list has a single row, so the user
    // gets to see it before anything is accepted.
    search(false);
}

// Only the word box searches on Enter; from any other control the dialog is accepted.
void TF_PesquisaGlobal5Report::enterPressed(QWidget *focus)
{
    if (focus == Word_Search)
        Localizar1Click();
    else
        B_OKClick();
}

void TF_PesquisaGlobal5Report::contextMenuEvent(QContextMenuEvent *event)
{
    showMenu(PopupMenu1, event->globalPos());
}

void TF_PesquisaGlobal5Report::B_OKClick()
{
    accept();
}

void TF_PesquisaGlobal5Report::B_CancelaClick()
{
    reject();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    search(true);
}

void TF_PesquisaGlobal5Report::situacaoClick(QCheckBox *box)
{
    // Neither situation would list nothing: the box just unticked is ticked back.
    if (!chkAtivos->isChecked() && !chkInativos->isChecked()) {
        box->setChecked(true);
        showOkMessage(QMessageBox::Information, SituacaoMessage, this);
        // The boxes again stand as they did for the rows on screen, so there is nothing to search.
        return;
    }
    search(true);
}

// Rebuilds the text from the caller's SELECT, adds the word and then the situation, and runs it.
// acceptOnOneRow is true for searches the user starts and false for the one made on showing.
void TF_PesquisaGlobal5Report::search(bool acceptOnOneRow)
{
    // With the situation panel hidden the boxes are ignored, and no condition on them is added.
    const bool activeFilter = !pnlAtivo->isHidden();
    if (activeFilter && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        showOkMessage(QMessageBox::Information, SituacaoMessage, this);
        return;
    }
    // Has to come first: the entries edited below are read back from the query, and they must not
    // contain the conditions of the previous search.
    RecarregarConsulta();
    {
        BusyCursor busy;
        QStringList entries = Query->sql();
        applyWordSearch(entries);
        if (activeFilter) {
            // An identifier cannot be bound as a parameter, so the name is written into the text
            // and must be a column the wrapped query exposes.
            const QString &campo = parametrosPesquisa.nomeCampoAtivo;
            // With the field ATIVO, Ativos alone adds " AND ATIVO = 1 " and Inativos alone adds "
            // AND ATIVO = 0 ". Both ticked means no restriction, and an empty entry is added.
            // Because the pieces begin with AND, the text left by applyWordSearch has to end
            // inside a WHERE clause.
            if (chkAtivos->isChecked() && !chkInativos->isChecked())
                entries << QStringLiteral(" AND ") + campo + QStringLiteral(" = 1 ");
            else if (chkInativos->isChecked() && !chkAtivos->isChecked())
                entries << QStringLiteral(" AND ") + campo + QStringLiteral(" = 0 ");
            else
                entries << QString();
        }
        setQueryText(entries);
        openQuery();
    }
    // Decided after the block above, when the filtered rows are in and the busy cursor is gone.
    if (acceptOnOneRow)
        autoAccept();
}

// With the focus on the grid, the next Enter accepts instead of searching again.
void TF_PesquisaGlobal5Report::Localizar1Click()
{
    B_LocalizaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5Report::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

// Passes the present mark of each row to newSel and stores the answer, which lets the three
// buttons share one loop. An empty grid returns before the current row is asked for.
void TF_PesquisaGlobal5Report::setEverySel(const std::function<int(int sel)> &newSel)
{
    LookupGridModel *model = gridModel();
    if (model->rowCount() == 0)
        return;
    // Noted before the loop and set again after it, so marking leaves the user on the same row.
    const int noted = DBGrid1->currentRow();
    for (int row = 0; row < model->rowCount(); ++row)
        model->setSel(row, newSel(model->sel(row)));
    DBGrid1->setCurrentRow(noted);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    setEverySel([](int) { return 1; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    setEverySel([](int) { return 0; });
}

// Any mark other than 0 counts as ticked here and becomes 0, and 0 becomes 1, the value
// collectResult looks for.
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    setEverySel([](int sel) { return sel != 0 ? 0 : 1; });
}

// In multiple choice the row is ticked before accepting, since only ticked rows are returned when
// there are several. The mark is set and not toggled, so a row already ticked stays chosen, and
// rows ticked earlier are returned with it.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    // On an empty list it accepts the list as it is, as Enter does.
    if (multipleChoice() && gridModel()->rowCount() > 0)
        gridModel()->setSel(DBGrid1->currentRow(), 1);
    B_OKClick();
}
