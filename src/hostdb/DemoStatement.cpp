/*
 * Prepares an insert once, then binds, runs and resets it for each row, turning a failed prepare
 * or step into a HostDbError that carries SQLite's message.
 */
#include "DemoStatement.h"

#include "HostDatabase.h"

#include <sqlite3.h>

namespace hostdb {

DemoStatement::DemoStatement(sqlite3 *db, const char *sql) : m_db(db)
{
    // When this throws, the destructor does not run, but SQLite leaves the handle null after a
    // failed prepare, so nothing leaks.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) != SQLITE_OK)
        throw HostDbError(QStringLiteral("Dados de demonstração: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

DemoStatement::~DemoStatement()
{
    sqlite3_finalize(m_stmt);
}

void DemoStatement::bind(int index, int value) { sqlite3_bind_int64(m_stmt, index, value); }
void DemoStatement::bind(int index, qint64 value) { sqlite3_bind_int64(m_stmt, index, value); }
void DemoStatement::bind(int index, double value) { sqlite3_bind_double(m_stmt, index, value); }
void DemoStatement::bind(int index, const char *value) { sqlite3_bind_text(m_stmt, index, value, -1, SQLITE_TRANSIENT); }
void DemoStatement::bind(int index, const QByteArray &value)
{
    sqlite3_bind_text(m_stmt, index, value.constData(), int(value.size()), SQLITE_TRANSIENT);
}
// The UTF-8 bytes are a temporary that dies with this call, so the overload it uses must have
// SQLite copy them (SQLITE_TRANSIENT).
void DemoStatement::bind(int index, const QString &value) { bind(index, value.toUtf8()); }
void DemoStatement::bind(int index, std::nullptr_t) { sqlite3_bind_null(m_stmt, index); }
void DemoStatement::bind(int index, const DemoBlob &value)
{
    sqlite3_bind_blob(m_stmt, index, value.bytes.constData(), int(value.bytes.size()), SQLITE_TRANSIENT);
}

void DemoStatement::step()
{
    // The result is kept because the reset and clearing happen on failure too. An insert ends with
    // SQLITE_DONE; a statement that returned a row would also throw.
    const int rc = sqlite3_step(m_stmt);
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    if (rc != SQLITE_DONE)
        throw HostDbError(QStringLiteral("Dados de demonstração: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
}

} // namespace hostdb
