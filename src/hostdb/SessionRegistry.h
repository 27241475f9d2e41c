#pragma once

#include <QByteArrayList>

struct sqlite3;

namespace hostdb {

// The sessions alive on a host database. A server drops a session's temporary rows when the session
// ends, also when its client was killed; the stand-in keeps per-session rows in shared tables, so it
// records which process owns each session and reclaims the rows of sessions whose process is gone.
namespace SessionRegistry {

// The tables that keep rows per session, each with a SESSAO column.
QByteArrayList sessionTables();

// Records the session of `db` as alive, owned by this process, then deletes the rows (and the
// record) of every session whose process no longer runs, and rows that belong to no recorded
// session. Best effort on a database that cannot be written: the session works without a record.
void enter(sqlite3 *db, qint64 sessionId);

// Deletes the session's rows and its record.
void leave(sqlite3 *db, qint64 sessionId);

// Whether the process recorded for a session still runs: same process id and same start time (a
// reused process id belongs to another process).
bool processAlive(qint64 pid, qint64 startTime);

// This process's id and start time, as recorded.
qint64 currentProcessId();
qint64 processStartTime(qint64 pid); // 0 when unknown

} // namespace SessionRegistry
} // namespace hostdb
