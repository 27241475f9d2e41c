#include "SessionRegistry.h"

#include <QFile>
#include <QList>
#include <QPair>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace hostdb::SessionRegistry {

namespace {

bool run(sqlite3 *db, const QByteArray &sql, qint64 a = 0, qint64 b = 0, qint64 c = 0)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    const int count = sqlite3_bind_parameter_count(stmt);
    const qint64 values[] = {a, b, c};
    for (int i = 1; i <= count && i <= 3; ++i)
        sqlite3_bind_int64(stmt, i, values[i - 1]);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

struct Recorded
{
    qint64 sessao;
    qint64 processo;
    qint64 inicio;
};

QList<Recorded> recordedSessions(sqlite3 *db)
{
    QList<Recorded> sessions;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT SESSAO, PROCESSO, INICIO_PROCESSO FROM TALVO.SESSAO_ATIVA", -1, &stmt, nullptr)
        == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            sessions.append({sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1), sqlite3_column_int64(stmt, 2)});
    }
    sqlite3_finalize(stmt);
    return sessions;
}

void deleteRowsOf(sqlite3 *db, qint64 sessionId)
{
    for (const QByteArray &table : sessionTables())
        run(db, "DELETE FROM " + table + " WHERE SESSAO = ?1", sessionId);
    run(db, "DELETE FROM TALVO.SESSAO_ATIVA WHERE SESSAO = ?1", sessionId);
}

} // namespace

QByteArrayList sessionTables()
{
    return {"TALVO.CLAUSULA_IN_SESSAO", "TALVO.TALVO_SESSION_SESSAO", "TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO_SESSAO"};
}

qint64 currentProcessId()
{
    return qint64(::getpid());
}

qint64 processStartTime(qint64 pid)
{
    // Field 22 of /proc/<pid>/stat, in clock ticks since boot; the command name (field 2) may hold
    // blanks and parentheses, so fields are counted after its closing parenthesis.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    return fields.size() > 19 ? fields.at(19).toLongLong() : 0;
}

bool processAlive(qint64 pid, qint64 startTime)
{
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    const qint64 now = processStartTime(pid);
    // Without /proc the start time cannot be compared; the process id alone decides.
    return now == 0 || startTime == 0 || now == startTime;
}

void enter(sqlite3 *db, qint64 sessionId)
{
    const qint64 pid = currentProcessId();
    if (!run(db, "BEGIN"))
        return; // read-only or busy beyond the wait: the session works unrecorded
    if (!run(db, "INSERT OR REPLACE INTO TALVO.SESSAO_ATIVA (SESSAO, PROCESSO, INICIO_PROCESSO) VALUES (?1, ?2, ?3)",
             sessionId, pid, processStartTime(pid))) {
        run(db, "ROLLBACK");
        return;
    }
    for (const Recorded &s : recordedSessions(db))
        if (!processAlive(s.processo, s.inicio))
            deleteRowsOf(db, s.sessao);
    // Rows of sessions that were never recorded (left by a killed process before sessions were).
    for (const QByteArray &table : sessionTables())
        run(db, "DELETE FROM " + table + " WHERE SESSAO NOT IN (SELECT SESSAO FROM TALVO.SESSAO_ATIVA)");
    if (!run(db, "COMMIT"))
        run(db, "ROLLBACK");
}

void leave(sqlite3 *db, qint64 sessionId)
{
    deleteRowsOf(db, sessionId);
}

} // namespace hostdb::SessionRegistry
