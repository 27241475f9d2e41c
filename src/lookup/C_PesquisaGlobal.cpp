#include "lookup/C_PesquisaGlobal.h"

#include "lookup/BusyCursor.h"
#include "lookup/ColumnSortText.h"
#include "lookup/LookupGrid.h"
#include "lookup/LookupGridModel.h"
#include "lookup/SearchCase.h"
#include "lookup/SearchPredicate.h"

#include "dataaccess/Query.h"
#include "framework/EAbort.h"
#include "framework/Guard.h"
#include "framework/OkMessage.h"
#include "framework/ToolBarStrip.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

namespace {
const QString WordSearchParam = QStringLiteral("WordSearch");
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent)
    : LookupForm(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    resize(426, 336);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    B_OK = toolBarStrip()->addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QStringLiteral("Confirma a escolha"), 60);
    B_Cancela = toolBarStrip()->addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                                          QStringLiteral("Fecha sem escolher"), 75);

    Panel1 = new QFrame(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioConteudo = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
    RadioConteudo->setObjectName(QStringLiteral("RadioConteudo"));
    RadioConteudo->setChecked(true);
    RadioIniciado = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioIniciado->setObjectName(QStringLiteral("RadioIniciado"));
    RadioFinalizado = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioFinalizado->setObjectName(QStringLiteral("RadioFinalizado"));
    B_Pesquisa = new QPushButton(QStringLiteral("&Pesquisar"), Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setAutoDefault(false);

    auto *panelLayout = new QGridLayout(Panel1);
    panelLayout->setContentsMargins(6, 6, 6, 4);
    panelLayout->setSpacing(6);
    panelLayout->addWidget(Word_Search, 0, 0, 1, 3);
    panelLayout->addWidget(B_Pesquisa, 0, 3);
    auto *modes = new QHBoxLayout;
    modes->addWidget(Label1);
    modes->addWidget(RadioConteudo);
    modes->addWidget(RadioIniciado);
    modes->addWidget(RadioFinalizado);
    modes->addStretch(1);
    panelLayout->addLayout(modes, 1, 0, 1, 4);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    // The grid's menu: its shortcuts act only while the focus is in the grid.
    const DialogMenu menu1 = createDialogMenu(QStringLiteral("&Pesquisar"), [this] { B_PesquisaClick(); },
                                              [this] { B_OKClick(); }, [this] { B_CancelaClick(); });
    PopupMenu1 = menu1.menu;
    Pesquisar1 = menu1.search;
    OK1 = menu1.ok;
    Cancela1 = menu1.cancel;
    for (QAction *action : {Pesquisar1, Cancela1}) {
        removeAction(action);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        DBGrid1->addAction(action);
    }
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Pesquisar2 = addMenuItem(PopupMenu2, QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"), {},
                             [this] { Pesquisar2Click(); }, QStringLiteral("Enter"));

    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { showMenu(PopupMenu1, DBGrid1->viewport()->mapToGlobal(at)); });
    QList<QWidget *> panelWidgets = Panel1->findChildren<QWidget *>();
    panelWidgets << Panel1;
    for (QWidget *w : std::as_const(panelWidgets)) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &at) { showPanelMenu(PopupMenu2, w, w->mapToGlobal(at)); });
    }

    guardedConnect(B_OK, &QToolButton::clicked, this, &TF_PesquisaGlobal::B_OKClick);
    guardedConnect(B_Cancela, &QToolButton::clicked, this, &TF_PesquisaGlobal::B_CancelaClick);
    guardedConnect(B_Pesquisa, &QPushButton::clicked, this, &TF_PesquisaGlobal::B_PesquisaClick);
    guardedConnect(DBGrid1, &LookupGrid::titleClicked, this, &TF_PesquisaGlobal::DBGrid1TitleClick);
    guardedConnect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TF_PesquisaGlobal::DBGrid1DblClick);

    routeKeys();
}

db::Variant TF_PesquisaGlobal::Open()
{
    const bool accepted = exec() == QDialog::Accepted;
    db::Variant result;
    if (accepted) {
        result = currentValue(ResultField - 1);
        Results.resize(Query->fieldCount());
        for (int column = 0; column < Results.size(); ++column)
            Results[column] = currentValue(column);
    }
    closeQuery();
    return result;
}

db::Variant TF_PesquisaGlobal::GetResults(int index) const
{
    return index >= 1 && index <= Results.size() ? Results.at(index - 1) : db::Variant();
}

void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        fillWordSearchParam();
    } else {
        DBGrid1->setFocus();
    }
    openQuery();
}

void TF_PesquisaGlobal::enterPressed(QWidget *focus)
{
    if (Panel1->isAncestorOf(focus))
        Pesquisar2Click();
    else
        B_OKClick();
}

bool TF_PesquisaGlobal::swallowsKey(QWidget *focus, int key) const
{
    // Esc and F3 do nothing in the search panel: the grid's menu alone carries them.
    return (key == Qt::Key_Escape || key == Qt::Key_F3) && Panel1->isAncestorOf(focus);
}

void TF_PesquisaGlobal::fillWordSearchParam()
{
    const QString word =
        lookup::trimControls(lookup::caseValue(Word_Search->text(), lookup::SearchCase::Maiusculas));
    const QString percent = QStringLiteral("%");
    QString pattern = percent + word + percent;
    if (RadioIniciado->isChecked())
        pattern = word + percent;
    else if (RadioFinalizado->isChecked())
        pattern = percent + word;
    Query->paramByName(WordSearchParam).setAsString(pattern);
}

void TF_PesquisaGlobal::B_OKClick()
{
    accept();
}

void TF_PesquisaGlobal::B_CancelaClick()
{
    reject();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    BusyCursor busy;
    fillWordSearchParam();
    openQuery();
}

void TF_PesquisaGlobal::Pesquisar2Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    SortGridByColumn(DBGrid1, column);
}

void TF_PesquisaGlobal::DBGrid1DblClick()
{
    B_OKClick();
}

void SortGridByColumn(LookupGrid *grid, int column)
{
    BusyCursor busy;
    LookupGridModel *model = grid ? grid->gridModel() : nullptr;
    if (!model || !model->query())
        return;
    db::Query *query = model->query();
    const QStringList oldEntries = query->sql();
    QString oldText;
    for (const QString &entry : oldEntries)
        oldText += entry + QLatin1Char('\n');
    const QVector<db::Param> params = query->params();
    const auto restoreParams = [query, &params] {
        for (const db::Param &saved : params)
            if (saved.isBound() && query->hasParam(saved.name()))
                query->paramByName(saved.name()) = saved;
    };

    query->setSql({lookup::ColumnSortText::sorted(oldText, model->fieldNameOf(column))});
    restoreParams();
    try {
        model->reload([query] { query->open(); });
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        busy.restore();
        showOkMessage(QMessageBox::Critical, QStringLiteral("Erro no filtro!"));
        query->setSql(oldEntries);
        restoreParams();
        model->reload([query] { query->open(); });
        throw EAbort();
    }
}
