/*
 * Builds the waiting window and reports the wish to cancel as a signal. The button and reject()
 * both emit cancelRequested and neither hides the window; the texts change only through
 * setElapsed() and setLockWait(), called from outside.
 */
#include "QueryWaitDialog.h"

#include "ElapsedTime.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace report {

QueryWaitDialog::QueryWaitDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ConsultaEmAndamento"));
    setWindowTitle(QStringLiteral("Aguarde"));
    // Qt ignores a change of modality on a visible window, so it is set before show().
    setWindowModality(Qt::ApplicationModal);
    m_message = new QLabel(QStringLiteral("Consultando o banco de dados…"), this);
    m_message->setObjectName(QStringLiteral("lblMensagem"));
    m_elapsed = new QLabel(elapsedTimeText(0), this);
    m_elapsed->setObjectName(QStringLiteral("lblTempoDecorrido"));
    m_cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancel->setObjectName(QStringLiteral("B_Cancela"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_elapsed);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, &QueryWaitDialog::cancelRequested);
}

void QueryWaitDialog::setElapsed(qint64 msecs)
{
    m_elapsed->setText(elapsedTimeText(msecs));
}

void QueryWaitDialog::setLockWait(bool waiting)
{
    m_message->setText(waiting ? QStringLiteral("Aguardando o banco de dados, em uso por outra sessão…")
                               : QStringLiteral("Consultando o banco de dados…"));
}

// Esc and the window's close button arrive here through QDialog; the base method is not called
// because it would hide the dialog.
void QueryWaitDialog::reject()
{
    // The window stays until the query has stopped; its owner closes it then.
    emit cancelRequested();
}

} // namespace report
