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

StatementWait::StatementWait(PGconn *connection, StatementProgress *progress)
    : m_connection(connection), m_progress(t_telling ? nullptr : progress)
{
}

StatementWait::~StatementWait() = default;

bool StatementWait::untilReady()
{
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
    }
}

void StatementWait::tell()
{
    if (m_cancelSent) {
        if (now() - m_cancelSentAt >= kCancelAgainMs)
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
    m_cancelSent = true;
    m_cancelSentAt = now();
}

} // namespace db::pg
