#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

struct sqlite3;

// Stand-in for the host's Oracle server: a folder with one SQLite file per schema, attached on every
// connection under the schema's name, with the server routines registered on the connection.
//
// Where the server's parts live: the schemas in sql/*.sql (resources); the routines in
// ServerRoutines, the Oracle built-ins and the collation WEST_EUROPEAN in OracleFunctions, decimal
// SUM and ROUND in DecimalArithmetic; rows kept per session (the staged cost objects of
// TALVO.CLAUSULA_IN, the accounting inconsistencies) as views over tables keyed by the session,
// reclaimed by SessionRegistry; the demo rows in DemoData, with a cost object whose staging the
// on-line accounting check refuses with "CTB_ONLINE" (DemoPendingAccounting). Used by the demo
// host, the library's own login and the tests; never by the screens. hostpg/ is the same server
// on PostgreSQL.
namespace hostdb {

class HostDbError : public std::runtime_error
{
public:
    explicit HostDbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Creates the schema files (tables, views, indexes) in `dir`, creating the folder when needed.
// Existing files keep their data; missing objects are added.
void createSchema(const QString &dir);

// Opens the host database in `dir` as the host does: a trusted session of `login`, no password.
// The login is trimmed and upper-cased, as Oracle reports it through USER. Fails with a message
// naming the missing folder or schema file; never creates anything. Close with closeSession.
sqlite3 *openSession(const QString &dir, const QString &login);

// The same on a connection the caller opened (any file, or ":memory:"): busy wait, schemas attached,
// server routines registered, the session entered. Before closing it, the caller calls endSession.
void prepareSession(sqlite3 *db, const QString &dir, const QString &login);
// Finalizes the server routines' statements and drops the session's rows; the caller closes.
void endSession(sqlite3 *db);

// The library's own login: checks the login and password against the stored salted hash first.
sqlite3 *login(const QString &dir, const QString &user, const QString &password);

// Registers the server routines on a connection whose schemas are attached.
void registerRoutines(sqlite3 *db, const QString &login);

// Stores (salted and hashed) the password of a login, or of the role "TALVO_USER".
void setLoginPassword(sqlite3 *db, const QString &login, const QString &password);
void setRolePassword(sqlite3 *db, const QString &role, const QString &password);

// Closes a connection opened by openSession or login: finalizes the server routines' statements
// (a plain sqlite3_close_v2 would leave the connection a zombie that never closes) and drops the
// session's rows (staging list, handed-over parameters).
void closeSession(sqlite3 *db);

// The schemas, in attachment order, and the file of each inside a host database folder.
QStringList schemaNames();
QString schemaFileName(const QString &schema);

// What the session's server state shows, for tests and diagnostics.
int nlsParameterCalls(sqlite3 *db);
QStringList enabledRoles(sqlite3 *db);

} // namespace hostdb
