#pragma once

#include "Connection.h"
#include "ParamList.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <utility>

namespace db {

class Query;
class StatementProgress;

// The library's database connection. It either works on a handle adopted from the host (the host's
// own session, which this class never closes nor reconfigures) or logs in by itself, through the
// login handler, the first time a query needs it, and then runs the after-login step. The handle's
// driver (SQLite or PostgreSQL) decides how queries run; nothing above this layer depends on it.
class Database : public QObject
{
    Q_OBJECT
public:
    enum class State { Closed, Adopted, OwnLogin };
    using LoginHandler = std::function<Connection(const ParamList &)>;
    using LogoutHandler = std::function<void(Connection)>;

    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    // Queries find their connection by this alias, compared without regard to case.
    void setDatabaseName(const QString &alias);
    QString databaseName() const { return m_alias; }
    static Database *byAlias(const QString &alias);

    // The parameter list can only change while the connection is closed.
    const ParamList &params() const { return m_params; }
    void setParams(const ParamList &params);

    void setLoginHandler(LoginHandler handler) { m_loginHandler = std::move(handler); }
    // Ends an own login; without one the handle is simply closed.
    void setLogoutHandler(LogoutHandler handler) { m_logoutHandler = std::move(handler); }

    State state() const { return m_state; }
    bool connected() const { return m_state != State::Closed; }

    void adoptHandle(Connection handle);
    // Closes every open query, then drops an adopted handle or closes an own login.
    void close();
    void closeDataSets();

    // The open connection, logging in first when it is closed. Throws DatabaseError.
    Connection connection();
    // The open SQLite handle (null on a PostgreSQL connection), logging in first when closed.
    sqlite3 *handle() { return connection().sqlite(); }
    // Hands back the memory of the pages the connection's cache holds for no running statement
    // (SQLite; a server keeps its cache to itself). Nothing else about the session changes.
    void releaseCacheMemory();

    // Names of the server routines that the connection offers, as the dialect needs them.
    const QSet<QString> &routineNames();

    // Sees each query just before its statement runs, with its text as written (before the dialect's
    // rewriting) and its parameters; a failure thrown here is the statement's failure. Tests record
    // statements and make chosen ones fail through it.
    using StatementHook = std::function<void(const Query &query)>;
    void setStatementHook(StatementHook hook) { m_statementHook = std::move(hook); }
    void beforeStatement(const Query &query) const
    {
        if (m_statementHook)
            m_statementHook(query);
    }

    // Sees every statement while it runs (nullptr: none); not owned. Returns the one it replaces, for
    // the caller to put back. The connection's own progress handler is set only while a statement
    // runs and cleared afterwards, so an adopted handle is left as it came.
    StatementProgress *setStatementProgress(StatementProgress *progress)
    {
        return std::exchange(m_progress, progress);
    }
    StatementProgress *statementProgress() const { return m_progress; }

    // Used by Query to be closed with its connection.
    void attach(Query *q);
    void detach(Query *q);

signals:
    // Runs right after the library's own login, never when a handle is adopted.
    void afterConnect(db::Database *database);

private:
    void loadRoutineNames();

    QString m_alias;
    ParamList m_params;
    LoginHandler m_loginHandler;
    LogoutHandler m_logoutHandler;
    StatementHook m_statementHook;
    StatementProgress *m_progress = nullptr;
    State m_state = State::Closed;
    Connection m_handle;
    QSet<QString> m_routines;
    bool m_routinesLoaded = false;
    QList<Query *> m_openQueries;
};

} // namespace db
