/*
 * Moves a connection between closed, adopted and own login; most of the methods here depend on
 * that state. connection() is the lazy entry: it returns the current handle or logs in through the
 * handler, and the routine names are read through it as well. close() is the way back, taken also
 * by adoptHandle() and the destructor, and it ends the open queries before letting go of the
 * handle. A process-wide registry lists the live objects so that queries can find theirs by alias.
 */
#include "Database.h"

#include "DatabaseError.h"
#include "PgDriver.h"
#include "Query.h"

#include <sqlite3.h>

namespace db {

namespace {
QList<Database *> &registry()
{
    // Never destroyed: connections may outlive static destruction when a plug-in unloads.
    static auto *all = new QList<Database *>;
    return *all;
}
} // namespace

Database::Database(QObject *parent) : QObject(parent)
{
    registry().append(this);
}

Database::~Database()
{
    close();
    registry().removeAll(this);
}

void Database::setDatabaseName(const QString &alias)
{
    m_alias = alias;
}

Database *Database::byAlias(const QString &alias)
{
    // With duplicate aliases the object constructed first wins. One that was never named matches
    // an empty alias.
    for (Database *d : registry())
        if (d->m_alias.compare(alias, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

void Database::setParams(const ParamList &params)
{
    if (connected())
        throw DatabaseError(QStringLiteral("Não é possível alterar os parâmetros de uma conexão aberta."));
    m_params = params;
}

void Database::adoptHandle(Connection handle)
{
    // Runs even for a null handle, which therefore just leaves the connection closed.
    close();
    if (!handle)
        return;
    m_handle = handle;
    m_state = State::Adopted;
}

void Database::closeDataSets()
{
    // Loops over a copy: a query that calls detach() while closing would change m_openQueries
    // under the loop.
    const QList<Query *> open = m_openQueries;
    for (Query *q : open)
        q->close();
    m_openQueries.clear();
}

void Database::close()
{
    closeDataSets();
    // An adopted handle belongs to the host: dropping it is all we may do.
    if (m_state == State::OwnLogin && m_handle) {
        if (m_logoutHandler)
            m_logoutHandler(m_handle);
        else if (m_handle.sqlite())
            sqlite3_close_v2(m_handle.sqlite());
        else
            pg::finish(m_handle.postgres());
    }
    m_handle = {};
    m_state = State::Closed;
    // The next handle may offer other routines, so the names are read again on demand.
    m_routines.clear();
    m_routinesLoaded = false;
}

Connection Database::connection()
{
    if (m_state != State::Closed)
        return m_handle;
    if (!m_loginHandler)
        throw DatabaseError(QStringLiteral("A conexão \"%1\" não está aberta e não há como conectar.").arg(m_alias));
    const Connection h = m_loginHandler(m_params);
    if (!h)
        throw DatabaseError(QStringLiteral("Não foi possível conectar ao banco de dados."));
    // Handle and state are set before the signal, so a slot that calls connection() gets this
    // session instead of logging in a second time.
    m_handle = h;
    m_state = State::OwnLogin;
    // A failing after-login step leaves the connection open, as the server session already exists.
    emit afterConnect(this);
    return m_handle;
}

const QSet<QString> &Database::routineNames()
{
    if (!m_routinesLoaded)
        loadRoutineNames();
    return m_routines;
}

void Database::loadRoutineNames()
{
    m_routines.clear();
    const Connection c = connection();
    if (c.driver() == Driver::PostgreSql) {
        m_routines = pg::routineNames(c.postgres());
        m_routinesLoaded = true;
        return;
    }
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(c.sqlite(), "SELECT name FROM pragma_function_list", -1, &stmt, nullptr) == SQLITE_OK) {
        // Names are kept in upper case ("round" becomes "ROUND"), so a lookup has to use upper
        // case too.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            m_routines.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))).toUpper());
    }
    // Finalizing a null statement does nothing, so this also serves a failed prepare. The empty
    // set then counts as loaded until close().
    sqlite3_finalize(stmt);
    m_routinesLoaded = true;
}

void Database::attach(Query *q)
{
    if (!m_openQueries.contains(q))
        m_openQueries.append(q);
}

void Database::detach(Query *q)
{
    m_openQueries.removeAll(q);
}

void Database::releaseCacheMemory()
{
    // Without this test connection() would log in merely to free memory.
    if (!connected())
        return;
    if (sqlite3 *h = connection().sqlite())
        sqlite3_db_release_memory(h);
}

} // namespace db
