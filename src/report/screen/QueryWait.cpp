/*
 * Installs itself as a database's progress watcher and puts the earlier one back when destroyed,
 * so nested watchers must end in reverse order.
 */
#include "QueryWait.h"

#include "QueryWaitDialog.h"

#include "dataaccess/Database.h"

#include <QCoreApplication>

namespace report {

QueryWait::QueryWait(db::Database &database, QWidget *owner)
    : m_database(database), m_previous(database.setStatementProgress(this)), m_owner(owner)
{
    // Counts from construction, across all statements watched, not afresh for each.
    m_clock.start();
}

QueryWait::~QueryWait()
{
    m_database.setStatementProgress(m_previous);
}

bool QueryWait::proceed()
{
    // The earlier watcher is asked on every call, even before the dialog is due.
    if (m_previous && !m_previous->proceed())
        return false;
    const qint64 elapsed = m_clock.elapsed();
    if (elapsed < kShowAfterMs || elapsed - m_lastRefresh < kRefreshEveryMs)
        return !m_cancelled;
    m_lastRefresh = elapsed;
    if (!m_dialog) {
        m_dialog = std::make_unique<QueryWaitDialog>(m_owner);
        QObject::connect(m_dialog.get(), &QueryWaitDialog::cancelRequested, [this] { m_cancelled = true; });
        m_dialog->show();
    }
    m_dialog->setElapsed(elapsed);
    m_dialog->setLockWait(m_lockWait);
    // Input reaches only the modal dialog; painting and timers go on as usual.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Read after the events, since a click handled there sets it.
    return !m_cancelled;
}

} // namespace report
