#include "PgWait.h"

#include "StatementProgress.h"

#include <libpq-fe.h>

#include <QElapsedTimer>

#include <cerrno>
#include <poll.h>

namespace db::pg {

namespace {
// A statement run from within the progress of another (a handler reached while the outer one is
// being told) does not tell that progress again.
thread_local bool t_telling = false;

long long now()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock.elapsed();
}
} // namespace

StatementWait::StatementWait(PGconn *connection, StatementProgress *progress, int limitMs)
    : m_connection(connection), m_progress(t_telling ? nullptr : progress), m_startedAt(now()), m_limitMs(limitMs)
{
}

StatementWait::~StatementWait() = default;

bool StatementWait::untilReady()
{
    if (m_abandoned)
        return false;
    for (;;) {
        if (!PQconsumeInput(m_connection))
            return false;
        if (!PQisBusy(m_connection))
            return true;
        const int socket = PQsocket(m_connection);
        if (socket < 0)
            return false;
        pollfd watched{socket, POLLIN, 0};
        const int ready = ::poll(&watched, 1, kTickMs);
        if (ready < 0 && errno != EINTR)
            return false;
        tell();
        if (m_abandoned)
            return false;
    }
}

void StatementWait::tell()
{
    if (m_cancelSent) {
        if (now() - m_firstCancelAt >= kGiveUpMs)
            m_abandoned = true;
        else if (now() - m_cancelSentAt >= kCancelAgainMs)
            sendCancel();
        return;
    }
    if (m_limitMs > 0 && now() - m_startedAt >= m_limitMs) {
        sendCancel();
        return;
    }
    if (!m_progress)
        return;
    bool proceed = false;
    t_telling = true;
    try {
        proceed = m_progress->proceed();
    } catch (...) {
        proceed = false; // nothing may unwind through the wait
    }
    t_telling = false;
    if (!proceed)
        sendCancel();
}

void StatementWait::sendCancel()
{
    // The request goes over a connection of its own; the statement's answer (an error) comes back on
    // the statement's connection, which stays usable.
    if (PGcancel *cancel = PQgetCancel(m_connection)) {
        char error[256];
        PQcancel(cancel, error, sizeof error);
        PQfreeCancel(cancel);
    }
    if (!m_cancelSent)
        m_firstCancelAt = now();
    m_cancelSent = true;
    m_cancelSentAt = now();
}

PGresult *collectResults(PGconn *connection, StatementWait &wait)
{
    PGresult *kept = nullptr;
    bool failed = false;
    while (wait.untilReady()) { // a broken connection still hands out its failure below
        PGresult *r = PQgetResult(connection);
        if (!r)
            break;
        const ExecStatusType status = PQresultStatus(r);
        if (failed) {
            PQclear(r);
            continue;
        }
        failed = status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK;
        PQclear(kept);
        kept = r;
        if (PQstatus(connection) == CONNECTION_BAD)
            break;
    }
    if (!wait.abandoned() && PQstatus(connection) == CONNECTION_BAD) {
        // What libpq still holds of the failure comes out without blocking once the socket is gone.
        while (PGresult *r = PQgetResult(connection)) {
            if (!kept)
                kept = r;
            else
                PQclear(r);
        }
    }
    return kept;
}

bool stillBusy(PGconn *connection)
{
    if (PQtransactionStatus(connection) != PQTRANS_ACTIVE)
        return false;
    while (PQconsumeInput(connection) && !PQisBusy(connection)) {
        PGresult *r = PQgetResult(connection);
        if (!r)
            break;
        PQclear(r);
    }
    return PQstatus(connection) == CONNECTION_OK && PQtransactionStatus(connection) == PQTRANS_ACTIVE;
}

} // namespace db::pg
