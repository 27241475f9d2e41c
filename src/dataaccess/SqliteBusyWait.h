#pragma once

#include <QElapsedTimer>

struct sqlite3;

namespace db {

class StatementProgress;

// While a watched statement runs on SQLite, the connection's wait for a lock held by another
// session becomes short sleeps that tell the statement's progress, so that a wait window keeps
// counting and its cancel ends the wait at once. The connection's own busy timeout, read when the
// run starts, still bounds the wait and is set back afterwards; a connection without one (or with a
// busy handler of its own) is left alone.
class SqliteBusyWait
{
public:
    SqliteBusyWait(sqlite3 *handle, StatementProgress *progress);
    ~SqliteBusyWait();
    SqliteBusyWait(const SqliteBusyWait &) = delete;
    SqliteBusyWait &operator=(const SqliteBusyWait &) = delete;

    // The progress asked to stop while the statement waited.
    bool cancelled() const { return m_cancelled; }

    // The connection's busy timeout in milliseconds (0 when it has none).
    static int busyTimeoutMs(sqlite3 *handle);

private:
    static int onBusy(void *self, int count);

    sqlite3 *m_handle;
    StatementProgress *m_progress;
    int m_timeoutMs = 0;
    QElapsedTimer m_waited;
    bool m_cancelled = false;
};

} // namespace db
