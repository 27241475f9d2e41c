#include "SessionContext.h"

#include <QMutex>
#include <QRandomGenerator>

#include <sqlite3.h>

namespace hostdb {

namespace {
QMutex registryMutex;
QHash<sqlite3 *, SessionContext *> &registry()
{
    static QHash<sqlite3 *, SessionContext *> contexts;
    return contexts;
}
constexpr qsizetype kMemoLimit = 200000;
} // namespace

SessionContext::SessionContext(sqlite3 *db, const QString &login)
    : m_db(db), m_login(login), m_loginUtf8(login.toUtf8())
{
    // Random, so that sessions of different processes never share staged rows.
    do {
        m_sessionId = qint64(QRandomGenerator::system()->generate64() >> 1);
    } while (m_sessionId == 0);
    QMutexLocker lock(&registryMutex);
    registry().insert(db, this);
}

SessionContext::~SessionContext()
{
    finalizeStatements();
    QMutexLocker lock(&registryMutex);
    if (registry().value(m_db) == this)
        registry().remove(m_db);
}

SessionContext *SessionContext::find(sqlite3 *db)
{
    QMutexLocker lock(&registryMutex);
    return registry().value(db);
}

sqlite3_stmt *SessionContext::statement(const char *sql)
{
    sqlite3_stmt *stmt = m_statements.value(sql);
    if (stmt) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return stmt;
    }
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    m_statements.insert(sql, stmt);
    return stmt;
}

void SessionContext::finalizeStatements()
{
    for (sqlite3_stmt *stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    m_statements.clear();
}

quint64 SessionContext::dataStamp()
{
    // PRAGMA data_version moves with commits of other connections (it opens a read of the file, so
    // it sees them even when the calling statement reads no table of that schema); total changes
    // cover this connection's own writes.
    quint64 stamp = quint64(sqlite3_total_changes64(m_db));
    for (const char *sql : {"PRAGMA TALVO.data_version", "PRAGMA TALVO_MAT.data_version"}) {
        sqlite3_stmt *stmt = statement(sql);
        if (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            stamp = stamp * 1000003u + quint64(sqlite3_column_int64(stmt, 0));
        if (stmt)
            sqlite3_reset(stmt);
    }
    return stamp;
}

SessionContext::Memo &SessionContext::memo()
{
    const quint64 stamp = dataStamp();
    if (stamp != m_memoStamp || m_memo.size() > kMemoLimit) {
        m_memo.clear();
        m_memoStamp = stamp;
    }
    return m_memo;
}

} // namespace hostdb
