/*
 * Runs a modal dialog in which the user picks one row of a SELECT supplied by the caller. Open
 * wraps and runs the text, prepares the search controls when the style asks for them, blocks in
 * exec and reads one column of the current row before it closes the query. A search meanwhile
 * takes the text out of the open query, edits it and runs it again, so that query is the state
 * which opening and searching share. Buttons, menus, Enter and double click all lead to the same
 * few click methods.
 */
#include "lookup/C_PesquisaGlobal2.h"

#include "lookup/BusyCursor.h"
#include "lookup/LookupGrid.h"
#include "lookup/MarkedQueryText.h"

#include "dataaccess/Query.h"
#include "framework/Guard.h"
#include "framework/ToolBarStrip.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : LookupForm(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    resize(705, 440);
    // With no screen attached primaryScreen is null and the dialog stays where it is. On a 1920 by
    // 1080 screen at the origin the two centers are (959, 539) and (352, 219), which puts the top
    // left corner at (607, 320).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    B_OK = toolBarStrip()->addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QStringLiteral("Confirma a escolha"), 60);
    B_Cancela = toolBarStrip()->addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                                          QStringLiteral("Fecha sem escolher"), 75);
    B_Tabela = toolBarStrip()->addButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"), QString(), 70);
    setToolButtonVisible(B_Tabela, false);

    createSearchControls(lookup::operatorsContainsFirst());
    // A widget hands out its font read-only, so a copy is changed and set back.
    QFont bold = ComboBox2->font();
    bold.setBold(true);
    ComboBox2->setFont(bold);
    B_Pesquisa = new QPushButton(QStringLiteral("&Pesquisar"));
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    // Push buttons in a QDialog are auto-default, which lets Qt click one on Enter; switching that
    // off leaves Enter to enterPressed.
    B_Pesquisa->setAutoDefault(false);

    Panel1 = new QFrame(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panelLayout = new QGridLayout(Panel1);
    panelLayout->setContentsMargins(6, 6, 6, 4);
    panelLayout->setSpacing(6);
    // Hiding the controls together with Panel1, the findChildren call below and isAncestorOf in
    // enterPressed all depend on Panel1 being their parent.
    for (QWidget *w : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(ComboBox2),
                       static_cast<QWidget *>(Word_Search)})
        w->setParent(Panel1);
    ComboBox1->setMinimumWidth(160);
    ComboBox2->setMinimumWidth(110);
    panelLayout->addWidget(ComboBox1, 0, 0);
    panelLayout->addWidget(ComboBox2, 0, 1);
    panelLayout->addWidget(Word_Search, 0, 2);
    panelLayout->setColumnStretch(2, 1);
    auto *secondRow = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(RadioMaiuscula), static_cast<QWidget *>(RadioMinuscula),
                       static_cast<QWidget *>(RadioIdentico)}) {
        w->setParent(Panel1);
        secondRow->addWidget(w);
    }
    secondRow->addStretch(1);
    B_Pesquisa->setParent(Panel1);
    secondRow->addWidget(B_Pesquisa);
    panelLayout->addLayout(secondRow, 1, 0, 1, 3);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    const DialogMenu menu1 = createDialogMenu(QStringLiteral("&Pesquisar"), [this] { B_PesquisaClick(); },
                                              [this] { B_OKClick(); }, [this] { B_CancelaClick(); });
    PopupMenu1 = menu1.menu;
    Pesquisar1 = menu1.search;
    OK1 = menu1.ok;
    Cancela1 = menu1.cancel;
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = addMenuItem(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("&Localizar"), {},
                             [this] { Localizar1Click(); }, QStringLiteral("Enter"));

    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this point in viewport coordinates, so mapping it from the grid itself
    // would shift the menu by the size of the headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { showMenu(PopupMenu1, DBGrid1->viewport()->mapToGlobal(at)); });
    // Taken once all controls are inside Panel1, since a widget added afterwards would not get the
    // menu. findChildren leaves out Panel1 itself, which is why it is appended.
    QList<QWidget *> panelWidgets = Panel1->findChildren<QWidget *>();
    panelWidgets << Panel1;
    for (QWidget *w : std::as_const(panelWidgets)) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &at) { showPanelMenu(PopupMenu2, w, w->mapToGlobal(at)); });
    }

    guardedConnect(B_OK, &QToolButton::clicked, this, &TF_PesquisaGlobal2::B_OKClick);
    guardedConnect(B_Cancela, &QToolButton::clicked, this, &TF_PesquisaGlobal2::B_CancelaClick);
    guardedConnect(B_Pesquisa, &QPushButton::clicked, this, &TF_PesquisaGlobal2::B_PesquisaClick);
    guardedConnect(DBGrid1, &LookupGrid::titleClicked, this, &TF_PesquisaGlobal2::DBGrid1TitleClick);
    guardedConnect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TF_PesquisaGlobal2::DBGrid1DblClick);

    routeKeys();
}

// All three positions count from 1: a DefaultField of 2 selects index 1 of ComboBox1, and 0
// becomes -1, which leaves the box without a selection. A cancel returns a default Variant.
db::Variant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style)
{
    clearHeldValue();
    setQueryText(lookup::MarkedQueryText::wrapped(SQL));
    openQuery();

    const bool search = Style == pgWordSearch;
    B_Pesquisa->setVisible(search);
    Panel1->setVisible(search);
    // The menu entry starts a search without needing the panel, so hiding the panel alone would
    // not be enough for a plain list.
    Pesquisar1->setEnabled(search);
    if (search) {
        // A list opens unfiltered, so the box starts empty: a word left from the last search (often of
        // another field: the dialog serves every search of the screen) would show a filter not applied.
        Word_Search->clear();
        ComboBox1->clear();
        // The names come from the opened query, so this has to follow openQuery.
        ComboBox1->addItems(Query->fieldNames());
        ComboBox1->setCurrentIndex(DefaultField - 1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }

    const bool accepted = exec() == QDialog::Accepted;
    // Must precede closeQuery, because the value is read from the current row of the open query.
    const db::Variant result = accepted ? currentValue(ResultField - 1) : db::Variant();
    closeQuery();
    return result;
}

lookup::SearchPredicate TF_PesquisaGlobal2::Predicado(const QString &operador, const QString &valor) const
{
    return lookup::predicado(operador, valor);
}

// Qt calls a child visible only when its parents are shown too, so this test relies on the form
// already being on screen when FormShow runs.
void TF_PesquisaGlobal2::FormShow()
{
    if (Panel1->isVisible())
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::enterPressed(QWidget *focus)
{
    if (Panel1->isAncestorOf(focus))
        Localizar1Click();
    else
        B_OKClick();
}

void TF_PesquisaGlobal2::contextMenuEvent(QContextMenuEvent *event)
{
    showMenu(PopupMenu1, event->globalPos());
}

void TF_PesquisaGlobal2::B_OKClick()
{
    accept();
}

void TF_PesquisaGlobal2::B_CancelaClick()
{
    reject();
}

// Starts from the text now in the query, not from the caller's SELECT, so applyWordSearch has to
// cope with what an earlier search left there. busy lives until the method ends and is destroyed
// even when openQuery throws.
void TF_PesquisaGlobal2::B_PesquisaClick()
{
    BusyCursor busy;
    QStringList entries = Query->sql();
    applyWordSearch(entries);
    setQueryText(entries);
    openQuery();
}

// Moving the focus out of Panel1 makes the next Enter accept: the first Enter searches, the second
// takes the row.
void TF_PesquisaGlobal2::Localizar1Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column)
{
    sortByTitle(column);
}

void TF_PesquisaGlobal2::DBGrid1DblClick()
{
    B_OKClick();
}
