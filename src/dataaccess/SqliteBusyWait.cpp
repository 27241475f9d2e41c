#include "SqliteBusyWait.h"

#include "StatementProgress.h"

#include <sqlite3.h>

#include <cstdlib>

namespace db {

namespace {
// Short enough for a cancel to feel immediate and for the wait window to repaint smoothly.
constexpr int kSleepMs = 20;
} // namespace

int SqliteBusyWait::busyTimeoutMs(sqlite3 *handle)
{
    int timeout = 0;
    sqlite3_exec(
        handle, "PRAGMA busy_timeout",
        [](void *out, int columns, char **values, char **) {
            if (columns > 0 && values[0])
                *static_cast<int *>(out) = atoi(values[0]);
            return 0;
        },
        &timeout, nullptr);
    return timeout;
}

SqliteBusyWait::SqliteBusyWait(sqlite3 *handle, StatementProgress *progress)
    : m_handle(handle), m_progress(progress)
{
    if (!m_progress)
        return;
    m_timeoutMs = busyTimeoutMs(m_handle);
    if (m_timeoutMs > 0)
        sqlite3_busy_handler(m_handle, &SqliteBusyWait::onBusy, this);
}

SqliteBusyWait::~SqliteBusyWait()
{
    if (m_timeoutMs > 0)
        sqlite3_busy_timeout(m_handle, m_timeoutMs);
}

int SqliteBusyWait::onBusy(void *self, int count)
{
    auto *wait = static_cast<SqliteBusyWait *>(self);
    if (count == 0)
        wait->m_waited.start(); // a new wait: each lock waited for gets the whole timeout
    if (!wait->m_cancelled) {
        try {
            wait->m_progress->lockWait(true);
            wait->m_cancelled = !wait->m_progress->proceed();
        } catch (...) {
            wait->m_cancelled = true; // nothing may unwind through the database's stepping
        }
    }
    if (wait->m_cancelled || wait->m_waited.elapsed() >= wait->m_timeoutMs)
        return 0; // the statement fails as busy; a cancel is told apart by cancelled()
    sqlite3_sleep(kSleepMs);
    return 1;
}

} // namespace db
