/*
 * Lets the user pick one row of the caller's SELECT and hands back one column of it, with a search
 * that can accept the row on its own. Open runs the wrapped text with its ordering, fills the
 * field list from the result, notes in m_tag whether the search controls are in use and blocks in
 * exec; FormShow reads that flag to place the focus. A search edits the text held by the query,
 * runs it again and then leaves the decision to autoAccept. The result is read after exec returns
 * and before the query is closed.
 */
#include "lookup/C_PesquisaGlobal5.h"

#include "lookup/BusyCursor.h"
#include "lookup/LookupGrid.h"
#include "lookup/LookupGridModel.h"
#include "lookup/MarkedQueryText.h"

#include "dataaccess/Query.h"
#include "framework/Guard.h"
#include "framework/ToolBarStrip.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : LookupForm(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    resize(540, 438);
    move(209, 128);

    B_OK = toolBarStrip()->addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QStringLiteral("Confirma a escolha"), 60);
    B_Cancela = toolBarStrip()->addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"),
                                          QStringLiteral("Fecha sem escolher"), 75);
    B_Localiza = toolBarStrip()->addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                           QStringLiteral("Localiza pela palavra digitada"), 80);
    // Matches the empty word box; from then on Word_SearchChange keeps the button in step with the
    // text.
    B_Localiza->setEnabled(false);
    B_Tabela = toolBarStrip()->addButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"), QString(), 70);
    setToolButtonVisible(B_Tabela, false);

    createSearchControls(lookup::operatorsLikeFirst());
    Panel1 = new QFrame(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panelLayout = new QGridLayout(Panel1);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->setHorizontalSpacing(6);
    panelLayout->setVerticalSpacing(0);
    for (QWidget *w : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(ComboBox2),
                       static_cast<QWidget *>(Word_Search), static_cast<QWidget *>(RadioMaiuscula),
                       static_cast<QWidget *>(RadioMinuscula), static_cast<QWidget *>(RadioIdentico)})
        w->setParent(Panel1);
    ComboBox1->setMinimumWidth(130);
    ComboBox2->setMinimumWidth(90);
    // The boxes sit in row 1, level with the middle one of the three radios stacked in column 3.
    panelLayout->addWidget(ComboBox1, 1, 0);
    panelLayout->addWidget(ComboBox2, 1, 1);
    panelLayout->addWidget(Word_Search, 1, 2);
    panelLayout->setColumnStretch(2, 1);
    panelLayout->addWidget(RadioMaiuscula, 0, 3);
    panelLayout->addWidget(RadioMinuscula, 1, 3);
    panelLayout->addWidget(RadioIdentico, 2, 3);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    // This entry calls B_LocalizaClick directly and is enabled by the style in Open, so it can
    // search with an empty word while the button is disabled.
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

    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in viewport coordinates, hence the mapping from the viewport and not from
    // the grid.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { showMenu(PopupMenu1, DBGrid1->viewport()->mapToGlobal(at)); });
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { showPanelMenu(PopupMenu2, Word_Search, Word_Search->mapToGlobal(at)); });

    guardedConnect(B_OK, &QToolButton::clicked, this, &TF_PesquisaGlobal5::B_OKClick);
    guardedConnect(B_Cancela, &QToolButton::clicked, this, &TF_PesquisaGlobal5::B_CancelaClick);
    guardedConnect(B_Localiza, &QToolButton::clicked, this, &TF_PesquisaGlobal5::B_LocalizaClick);
    // textChanged also fires for changes made by code, so the clear() in Open disables B_Localiza
    // again; textEdited would miss it.
    guardedConnect(Word_Search, &QLineEdit::textChanged, this, &TF_PesquisaGlobal5::Word_SearchChange);
    guardedConnect(DBGrid1, &LookupGrid::titleClicked, this, &TF_PesquisaGlobal5::DBGrid1TitleClick);
    guardedConnect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TF_PesquisaGlobal5::DBGrid1DblClick);

    Word_Search->setFocus();
    routeKeys();
}

// ResultField, DefaultField and DefaultOperator count from 1, and both ResultField and
// DefaultField count the columns of the SELECT with ROWID included. OrderField is handed to the
// wrapping and not used again here.
db::Variant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style, const QString &OrderField)
{
    clearHeldValue();
    setQueryText(lookup::MarkedQueryText::wrapped(SQL, OrderField));
    openQuery();

    const bool search = Style == pgWordSearch;
    setToolButtonVisible(B_Localiza, search);
    Panel1->setVisible(search);
    Pesquisar1->setEnabled(search);
    if (search) {
        // A list opens unfiltered, so the box starts empty: a word left from the last search (often of
        // another field: the dialog serves every search of the screen) would show a filter not applied.
        Word_Search->clear();
        ComboBox1->clear();
        ComboBox1->addItems(Query->fieldNames());
        // Stays -1 when no such column exists; the comparison ignores letter case.
        int rowid = -1;
        for (int i = 0; i < ComboBox1->count(); ++i)
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID"))
                rowid = i;
        // The selection has to be made before ROWID is removed. With the fields ROWID, CODE, NAME
        // and a DefaultField of 3, index 2 is NAME, and removing item 0 keeps NAME selected at
        // index 1. Removing first would leave two items, and index 2 would select nothing.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        if (rowid >= 0)
            ComboBox1->removeItem(rowid);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    // Set before exec, because FormShow chooses the focus by it.
    m_tag = search ? 1 : 0;

    const bool accepted = exec() == QDialog::Accepted;
    // ResultField 1 reads column 0 of the query. Taking ROWID out of ComboBox1 does not shift
    // these positions, and the read must come before closeQuery.
    const db::Variant result = accepted ? currentValue(ResultField - 1) : db::Variant();
    closeQuery();
    return result;
}

lookup::SearchPredicate TF_PesquisaGlobal5::Predicado(const QString &operador, const QString &valor) const
{
    return lookup::predicado(operador, valor);
}

void TF_PesquisaGlobal5::FormShow()
{
    if (m_tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// Only the word box turns Enter into a search; on the combo boxes and radios it accepts the
// current row, as it does on the grid.
void TF_PesquisaGlobal5::enterPressed(QWidget *focus)
{
    if (focus == Word_Search)
        Localizar1Click();
    else
        B_OKClick();
}

void TF_PesquisaGlobal5::contextMenuEvent(QContextMenuEvent *event)
{
    showMenu(PopupMenu1, event->globalPos());
}

void TF_PesquisaGlobal5::B_OKClick()
{
    accept();
}

void TF_PesquisaGlobal5::B_CancelaClick()
{
    reject();
}

// The inner block ends the busy cursor before autoAccept gets its turn, so the dialog is not
// accepted while the cursor still shows work in progress.
void TF_PesquisaGlobal5::B_LocalizaClick()
{
    {
        BusyCursor busy;
        QStringList entries = Query->sql();
        applyWordSearch(entries);
        setQueryText(entries);
        openQuery();
    }
    autoAccept();
}

// The search may already have accepted the dialog here. exec returns to Open only after this
// handler has finished, so the grid can still take the focus; if the dialog stays open, the next
// Enter accepts a row.
void TF_PesquisaGlobal5::Localizar1Click()
{
    B_LocalizaClick();
    DBGrid1->setFocus();
}

// The text is not trimmed, so a single space is enough to enable the button.
void TF_PesquisaGlobal5::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    sortByTitle(column);
}

void TF_PesquisaGlobal5::DBGrid1DblClick()
{
    B_OKClick();
}

// Counterpart of the removal in Open: there ROWID leaves the field list, here it leaves the grid,
// while the query still delivers it.
void TF_PesquisaGlobal5::QueryAfterOpen()
{
    hideRowidColumns();
}
