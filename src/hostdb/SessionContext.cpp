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

std::optional<quint64> SessionContext::dataStamp(const char *schema) const
{
    // Remembered results are trusted only inside a read of the schema (the running query's): its
    // snapshot cannot move, the file's data version then reflects other sessions' commits and
    // total changes cover this connection's own writes. Outside one, every call reads afresh.
    unsigned int version = 0;
    if (sqlite3_txn_state(m_db, schema) == SQLITE_TXN_NONE
        || sqlite3_file_control(m_db, schema, SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return std::nullopt;
    return quint64(sqlite3_total_changes64(m_db)) * 1000003u + version;
}

SessionContext::Memo &SessionContext::memo(const char *schema)
{
    MemoSlot &slot = m_memos[QByteArray(schema)];
    const std::optional<quint64> stamp = dataStamp(schema);
    if (!stamp || *stamp != slot.stamp || slot.values.size() > kMemoLimit) {
        slot.values.clear();
        slot.stamp = stamp.value_or(0);
    }
    return slot.values;
}

QHash<qint64, MaterialCostHistory> &SessionContext::costHistories()
{
    const std::optional<quint64> stamp = dataStamp("TALVO_MAT");
    if (!stamp || *stamp != m_costHistoriesStamp) {
        m_costHistories.clear();
        m_costHistoriesStamp = stamp.value_or(0);
    }
    return m_costHistories;
}

} // namespace hostdb
