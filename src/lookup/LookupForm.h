#pragma once

#include "lookup/SearchCase.h"

#include "dataaccess/Variant.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class LookupGrid;
class LookupGridModel;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
class ToolBarStrip;

namespace db {
class Query;
}

// What the lookup dialogs share: the toolbar strip over a client area, the query on the alias
// "Data_Base" with the grid over it, the search controls and the search's text rewriting, the
// search value held for every rerun, and the keys. Enter is routed by the dialog itself, so each
// dialog decides per control whether it searches or accepts.
class LookupForm : public QDialog
{
    Q_OBJECT

public:
    db::Query *Query;
    LookupGrid *DBGrid1;

    // The current row's value of a result column (from 0); Null without a current row.
    db::Variant currentValue(int resultColumn) const;

protected:
    explicit LookupForm(QWidget *parent);

    // Called when the dialog is shown (not for a spontaneous show); failures go to the guard.
    virtual void FormShow() {}
    // Enter pressed in one of the dialog's controls.
    virtual void enterPressed(QWidget *focus) = 0;
    // Keys the dialog swallows in a control (returns true) instead of letting them act.
    virtual bool swallowsKey(QWidget *focus, int key) const { return false; }

    ToolBarStrip *toolBarStrip() const { return m_strip; }
    // A toolbar button is shown or hidden through its place in the toolbar.
    void setToolButtonVisible(QToolButton *button, bool visible);
    QWidget *clientArea() const { return m_clientArea; }
    LookupGridModel *gridModel() const { return m_model; }

    // The field list, the operator list, the search box and the three case options.
    void createSearchControls(const QStringList &operators);
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    lookup::SearchCase searchCase() const;

    // A menu entry whose handler runs through the guard; `shortcutText` is only shown when the
    // dialog routes the key itself.
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut,
                         const std::function<void()> &handler, const QString &shortcutText = {});
    void showMenu(QMenu *menu, const QPoint &globalPos);
    // The menu of a control of the search panel; on the search box it also offers the usual edit
    // actions (Recortar, Copiar, Colar, Selecionar tudo).
    void showPanelMenu(QMenu *menu, QWidget *control, const QPoint &globalPos);

    // The dialog's own menu, alike in every lookup: its search entry (F3), a separator, "OK"
    // (Enter) and "Cancela" (Esc).
    struct DialogMenu
    {
        QMenu *menu;
        QAction *search;
        QAction *ok;
        QAction *cancel;
    };
    DialogMenu createDialogMenu(const QString &searchCaption, const std::function<void()> &search,
                                const std::function<void()> &ok, const std::function<void()> &cancel);

    // Runs the query text with the held search value bound, resetting the grid around it; then
    // the dialog's after-open step.
    void openQuery();
    virtual void QueryAfterOpen() {}
    void closeQuery();
    void setQueryText(const QStringList &entries);
    // Forgets the held search value (a new call starts without one).
    void clearHeldValue() { m_heldValue.reset(); }

    // The WHERE entry of the selected field, operator and case for the typed word; the value to
    // bind is held from now on.
    void applyWordSearch(QStringList &entries);
    // The ascending ORDER BY entry of a grid column's field, rerun with the filter kept.
    void sortByTitle(int gridColumn);
    // After a search: one row accepts, two or more stop the action silently on the first row.
    void autoAccept();
    // Grid columns whose field is "ROWID" are hidden.
    void hideRowidColumns();

    // Sends every key event of the dialog's controls through the dialog; call once the controls exist.
    void routeKeys();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    ToolBarStrip *m_strip;
    QWidget *m_clientArea;
    LookupGridModel *m_model;
    std::optional<QString> m_heldValue;
    QMenu *m_searchBoxMenu = nullptr;
};
