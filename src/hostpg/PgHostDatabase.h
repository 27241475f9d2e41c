#pragma once

#include <QString>
#include <QStringList>

struct pg_conn;

// The stand-in for the host's Oracle server on a PostgreSQL server: the six schemas as schemas of one
// database, the server routines as PL/pgSQL functions, session data per server session. Reached by a
// libpq conninfo ("host=/run/postgresql dbname=talvo", "postgresql://..."). Failures throw
// hostdb::HostDbError with the server's message.
namespace hostpg {

// Creates the schemas, tables, views, routines and the role TALVO_USER; existing data is kept.
void createSchema(const QString &conninfo);

// Opens a session of `login` as the host does (trusted, no password): the login trimmed and in upper
// case is what USER reports. Drops rows left by sessions that no longer exist. Close with closeSession.
pg_conn *openSession(const QString &conninfo, const QString &login);

// A plain connection, as any host opens one (UTF8 client encoding), with no session steps; a failure
// throws with the server's message, the conninfo's secrets left out.
pg_conn *openConnection(const QString &conninfo);

// The same session steps on a connection the caller opened; its other settings stay as the caller made them.
// Before closing it, the caller calls endSession.
void prepareSession(pg_conn *connection, const QString &login);
// Drops the session's rows; the connection stays open.
void endSession(pg_conn *connection);

// The library's own login: the login's password is checked against its stored hash first.
pg_conn *login(const QString &conninfo, const QString &user, const QString &password);

// Drops the session's rows (staging list, handed-over parameters, inconsistencies) and disconnects.
void closeSession(pg_conn *connection);

// Stores the hash of a login's password, or of a role's (TALVO_USER is enabled only with it). The
// password travels as a bound parameter only.
void setLoginPassword(pg_conn *connection, const QString &login, const QString &password);
void setRolePassword(pg_conn *connection, const QString &role, const QString &password);

// What the session's server state shows, for tests and diagnostics.
int nlsParameterCalls(pg_conn *connection);
QStringList enabledRoles(pg_conn *connection);

} // namespace hostpg
