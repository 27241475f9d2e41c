#pragma once

#include "support/ServerDbFixture.h"

#include "framework/ExceptionRecorder.h"
#include "lookup/LookupGrid.h"

#include <QApplication>
#include <QAbstractScrollArea>
#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

// Materials and warehouses in a fresh stand-in host database; the lookups run on "Data_Base".
struct LookupFixture : ServerDbFixture
{
    LookupFixture()
    {
        exec(QStringLiteral(
            "INSERT INTO TALVO_MAT.MATERIAL (CODIGO_MATERIAL, NOME) VALUES "
            "(1, 'VÁLVULA ESFERA 1/2'), (2, 'VÁLVULA GAVETA 1'), (3, 'PARAFUSO SEXTAVADO'), "
            "(4, 'ARRUELA D''ÁGUA'), (5, 'CAÇAMBA METÁLICA'), (6, 'BUCHA 50% NYLON'), (7, 'válvula de pé')"));
        exec(QStringLiteral(
            "INSERT INTO TALVO_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA, ATIVO) VALUES "
            "(10, 'CENTRAL', 1, 1), (20, 'OBRA NORTE', 1, 0), (30, 'OBRA SUL', 1, 1), (40, 'DEPÓSITO ANTIGO', 1, 0)"));
    }

    static QString materials()
    {
        return QStringLiteral("SELECT CODIGO_MATERIAL AS \"Código\", NOME AS \"Material\" FROM TALVO_MAT.MATERIAL "
                              "WHERE CODIGO_MATERIAL > 0 ORDER BY NOME");
    }
    static QString warehouses()
    {
        return QStringLiteral("SELECT CODIGO_ALMOXARIFADO AS \"Código\", NOME AS \"Descrição\", ATIVO "
                              "FROM TALVO_MAT.ALMOXARIFADO ORDER BY NOME");
    }
};

// Runs `steps` once `dialog` is the modal window on screen, then checks that it closed: a test that
// forgets to close it fails instead of hanging. Message boxes that come up meanwhile are noted and
// closed.
class WhenShown
{
public:
    QStringList messages;
    bool ran = false;

    WhenShown(QDialog *dialog, std::function<void()> steps)
        : m_dialog(dialog), m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            messages << box->text();
            box->accept();
            return;
        }
        if (!m_dialog || !m_dialog->isVisible())
            return;
        if (!ran && modal == m_dialog) {
            ran = true;
            m_dialog->activateWindow();
            // Outside this timer's handler, so that it goes on closing message boxes meanwhile.
            QTimer::singleShot(0, m_dialog, [this] {
                m_steps();
                m_deadline = 0;
            });
            return;
        }
        if (ran && ++m_deadline > 400) { // two seconds
            ADD_FAILURE() << "the dialog was left open";
            m_dialog->reject();
        }
    }

    QPointer<QDialog> m_dialog;
    std::function<void()> m_steps;
    QTimer m_timer;
    int m_deadline = 0;
};

// The grid's rows as "value|value" per row, over the visible columns.
inline QStringList gridRows(LookupGrid *grid)
{
    QStringList rows;
    QAbstractItemModel *model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                cells << model->index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The menu a right click on `target` pops up (closed again at once), or null when none comes up.
// A click on a grid lands on its viewport.
inline QMenu *contextMenuOf(QWidget *target)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
        target = area->viewport();
    QPointer<QMenu> shown;
    QTimer peek;
    peek.setSingleShot(true);
    QObject::connect(&peek, &QTimer::timeout, [&shown] {
        shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (shown)
            shown->close();
    });
    peek.start(0);
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    peek.stop();
    return shown;
}

// What followed choosing an item of the menu a right click brings up.
struct MenuChoice
{
    QString menu;         // the menu's name; empty when no menu came up
    bool enabled = false; // the item, as the menu offered it
    bool open = false;    // the dialog afterwards
    int rows = -1;
    QString focus;
};

// Right-clicks `target` in `dialog` (its name, or the dialog's own), triggers the item captioned
// `caption` (the text before any shortcut) and notes the outcome; a dialog left open is rejected.
inline MenuChoice chooseFromMenu(QDialog *dialog, LookupGrid *grid, const char *target, const QString &caption)
{
    MenuChoice choice;
    QWidget *w = dialog->objectName() == QLatin1String(target) ? dialog : dialog->findChild<QWidget *>(target);
    if (!w) {
        ADD_FAILURE() << "no widget " << target;
        dialog->reject();
        return choice;
    }
    if (QMenu *menu = contextMenuOf(w)) {
        choice.menu = menu->objectName();
        for (QAction *item : menu->actions())
            if (item->text().section(QLatin1Char('\t'), 0, 0) == caption) {
                choice.enabled = item->isEnabled();
                item->trigger(); // does nothing while disabled
            }
    }
    choice.open = dialog->isVisible();
    choice.rows = grid->model()->rowCount();
    choice.focus = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
    if (choice.open)
        dialog->reject();
    return choice;
}
