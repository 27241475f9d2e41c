/*
 * Builds the widgets the lookup dialogs share and carries a search from the typed word to the
 * chosen row. applyWordSearch rewrites a list of SQL entries and holds the value to bind,
 * setQueryText puts that list into the query, and openQuery binds the value and fetches the rows,
 * so they must run in that order. autoAccept then goes by the row count and closes the dialog or
 * stops the action. Key presses arrive through eventFilter once routeKeys has run; the Enter, show
 * and addMenuItem handlers go through runGuarded, because a deliberate stop travels as an
 * exception too.
 */
#include "lookup/LookupForm.h"

#include "lookup/AutoAcceptance.h"
#include "lookup/BusyCursor.h"
#include "lookup/LookupGrid.h"
#include "lookup/LookupGridModel.h"
#include "lookup/MarkedQueryText.h"
#include "lookup/SearchPredicate.h"

#include "dataaccess/Query.h"
#include "framework/DropDownEscape.h"
#include "framework/EAbort.h"
#include "framework/Guard.h"
#include "framework/ToolBarStrip.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

LookupForm::LookupForm(QWidget *parent)
    : QDialog(parent)
{
    DropDownEscape::install();
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setWindowTitle(QStringLiteral("Pesquisa "));
    m_strip = new ToolBarStrip(this);
    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("ClientArea"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_strip);
    layout->addWidget(m_clientArea, 1);

    Query = new db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    m_model = new LookupGridModel(Query, this);
    DBGrid1 = new LookupGrid(m_clientArea);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGridModel(m_model);
}

// The grid gives row -1 when nothing is current, which the model answers with an empty value. A
// tick the user changed is returned in place of the fetched number.
db::Variant LookupForm::currentValue(int resultColumn) const
{
    return m_model->value(DBGrid1->currentRow(), resultColumn);
}

void LookupForm::setToolButtonVisible(QToolButton *button, bool visible)
{
    QToolBar *toolBar = m_strip->toolBar();
    // A QToolBar shows and hides an embedded widget through the action that wraps it, so that
    // action is looked up here. A button that is not in the strip matches none and nothing
    // changes.
    for (QAction *action : toolBar->actions())
        if (toolBar->widgetForAction(action) == button)
            action->setVisible(visible);
}

void LookupForm::createSearchControls(const QStringList &operators)
{
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operators);
    ComboBox2->setMaxVisibleItems(operators.size());
    Word_Search = new QLineEdit(this);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), this);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), this);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), this);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
}

lookup::SearchCase LookupForm::searchCase() const
{
    // The pointers stay null in a dialog that never calls createSearchControls; the answer is then
    // upper case, the same as the option ticked at the start.
    if (RadioMinuscula && RadioMinuscula->isChecked())
        return lookup::SearchCase::Minusculas;
    if (RadioIdentico && RadioIdentico->isChecked())
        return lookup::SearchCase::Identico;
    return lookup::SearchCase::Maiusculas;
}

LookupForm::DialogMenu LookupForm::createDialogMenu(const QString &searchCaption, const std::function<void()> &search,
                                                    const std::function<void()> &ok,
                                                    const std::function<void()> &cancel)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *searchItem = addMenuItem(menu, QStringLiteral("Pesquisar1"), searchCaption, Qt::Key_F3, search);
    menu->addSeparator();
    // Enter gets no shortcut, only the text beside the entry: eventFilter handles that key, and
    // what it does depends on the focused control.
    QAction *okItem = addMenuItem(menu, QStringLiteral("OK1"), QStringLiteral("OK"), {}, ok, QStringLiteral("Enter"));
    QAction *cancelItem =
        addMenuItem(menu, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape, cancel);
    return {menu, searchItem, okItem, cancelItem};
}

QAction *LookupForm::addMenuItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut,
                                 const std::function<void()> &handler, const QString &shortcutText)
{
    // QMenu draws the part after a tab in its shortcut column.
    QAction *action = menu->addAction(shortcutText.isEmpty() ? caption : caption + QLatin1Char('\t') + shortcutText);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action); // the shortcut works wherever the focus is in the dialog
    }
    // The handler is captured by copy, since the reference passed in may be gone long before the
    // entry is chosen.
    connect(action, &QAction::triggered, this, [handler] { runGuarded(handler); });
    return action;
}

void LookupForm::showMenu(QMenu *menu, const QPoint &globalPos)
{
    menu->exec(globalPos);
}

void LookupForm::showPanelMenu(QMenu *menu, QWidget *control, const QPoint &globalPos)
{
    if (control != Word_Search) {
        showMenu(menu, globalPos);
        return;
    }
    // Kept between showings (rebuilt each time): whoever watches the menu finds it after it closed.
    if (!m_searchBoxMenu)
        m_searchBoxMenu = new QMenu(this);
    QMenu &combined = *m_searchBoxMenu;
    // Deletes the edit actions of the previous showing, which this menu owns. The entries taken
    // over from `menu` belong to that menu and survive.
    combined.clear();
    combined.setObjectName(menu->objectName());
    combined.addActions(menu->actions());
    combined.addSeparator();
    // Selection, clipboard and box text are read once per showing to enable the edit entries,
    // which is enough because the menu is rebuilt every time.
    const bool selected = Word_Search->hasSelectedText();
    QLineEdit *box = Word_Search;
    const auto edit = [&](const QString &caption, const QString &keys, std::function<void()> step, bool enabled) {
        QAction *action = combined.addAction(caption + QLatin1Char('\t') + keys);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, box, std::move(step));
    };
    edit(QStringLiteral("Recortar"), QStringLiteral("Ctrl+X"), [box] { box->cut(); }, selected);
    edit(QStringLiteral("Copiar"), QStringLiteral("Ctrl+C"), [box] { box->copy(); }, selected);
    edit(QStringLiteral("Colar"), QStringLiteral("Ctrl+V"), [box] { box->paste(); },
         !QGuiApplication::clipboard()->text().isEmpty());
    combined.addSeparator();
    edit(QStringLiteral("Selecionar tudo"), QStringLiteral("Ctrl+A"), [box] { box->selectAll(); },
         !box->text().isEmpty());
    showMenu(&combined, globalPos);
}

// Leaves the query closed with its new text; there are no rows again until openQuery runs. The
// held search value is not touched.
void LookupForm::setQueryText(const QStringList &entries)
{
    Query->close();
    Query->setSql(entries);
}

// Closing, binding and opening happen inside one model reset, so the view never asks for cells of
// a half-changed result. When opening fails, the reset is still ended, the exception goes on to
// the caller and QueryAfterOpen is skipped.
void LookupForm::openQuery()
{
    m_model->reload([this] {
        Query->close();
        // The value is bound anew at each opening. A text without the search parameter, such as
        // one not yet searched, is opened as it stands even if a value is held.
        if (m_heldValue && Query->hasParam(lookup::SearchParam))
            Query->paramByName(lookup::SearchParam).setAsString(*m_heldValue);
        Query->open();
    });
    QueryAfterOpen();
}

void LookupForm::closeQuery()
{
    m_model->reload([this] { Query->close(); });
}

void LookupForm::applyWordSearch(QStringList &entries)
{
    // Read once, so that the column expression and the typed word are built for the same case
    // option; mixing two options would compare unlike texts.
    const lookup::SearchCase option = searchCase();
    const lookup::SearchPredicate predicate =
        lookup::predicado(ComboBox2->currentText(), lookup::caseValue(Word_Search->text(), option));
    lookup::MarkedQueryText::replaceWhere(
        entries, lookup::columnExpression(ComboBox1->currentText(), option) + QLatin1Char(' ') + predicate.comparison);
    m_heldValue = predicate.value;
}

// A grid column without a field behind it has an empty name and its click is ignored. Because the
// WHERE entry and the held value both stay, the rerun shows the same selection in another order.
void LookupForm::sortByTitle(int gridColumn)
{
    const QString field = m_model->fieldNameOf(gridColumn);
    if (field.isEmpty())
        return;
    BusyCursor busy;
    QStringList entries = Query->sql();
    // holdsText looks at the fetched rows, so it has to be asked before setQueryText closes the
    // query.
    lookup::MarkedQueryText::replaceOrderBy(entries, field, m_model->holdsText(gridColumn));
    setQueryText(entries);
    openQuery();
}

// Call it last in a search handler and under the guard: with several rows it leaves by exception,
// so whatever follows the call runs only when no row was found or the dialog was accepted.
void LookupForm::autoAccept()
{
    switch (lookup::autoAcceptanceFor(m_model->rowCount())) {
    case lookup::AutoAcceptance::NoRow:
        return;
    case lookup::AutoAcceptance::Accept:
        // Makes the single row current before accepting, as currentValue reads from the current
        // row.
        DBGrid1->goToFirstRow();
        accept();
        return;
    case lookup::AutoAcceptance::StopOnFirstRow:
        DBGrid1->goToFirstRow();
        throw EAbort();
    }
}

// Sets the state of every column, not just the matching ones, so a column hidden elsewhere becomes
// visible again. The name is compared in upper case, so "rowid" is hidden as well.
void LookupForm::hideRowidColumns()
{
    for (int column = 0; column < m_model->columnCount(); ++column)
        DBGrid1->setColumnHidden(column, m_model->fieldNameOf(column).toUpper() == QLatin1String("ROWID"));
}

// Covers the controls that exist at this moment, nested ones included; a control created later
// keeps its keys to itself until this is called again.
void LookupForm::routeKeys()
{
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool LookupForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this) // an open drop-down list keeps its keys
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Asked before Enter is looked at, so a dialog can swallow Enter in a control too.
    if (swallowsKey(widget, key))
        return true;
    // Return is the main key and Enter the one on the keypad. Reporting the event as handled keeps
    // QDialog from also pressing its default button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        runGuarded([this, widget] { enterPressed(widget); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void LookupForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window, and must not start the search afresh. Each show made by the program does run
    // FormShow, so a reused dialog is set up again.
    if (!event->spontaneous())
        runGuarded([this] { FormShow(); });
}
