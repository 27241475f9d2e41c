#pragma once

#include "support/HostDbFixture.h"

#include "framework/ExceptionRecorder.h"
#include "lookup/LookupGrid.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

// Materials and warehouses in a fresh stand-in host database; the lookups run on "Data_Base".
struct LookupFixture : HostDbFixture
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
