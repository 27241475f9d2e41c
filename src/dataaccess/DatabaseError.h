#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// Every failure reported by the database (or by this layer on its behalf) carries the
// database's own message, unchanged, so that the server can translate it for the user. A server
// that classifies its failures (PostgreSQL's SQLSTATE) gives the class too: the translation keys on
// it rather than on the English wording.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message, const QString &sqlState = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_sqlState(sqlState) {}
    QString message() const { return m_message; }
    // Five characters ("57014"), empty when the failure does not come from such a server.
    QString sqlState() const { return m_sqlState; }
    // SQLite's extended result code, 0 when the failure does not come from SQLite.
    int sqliteCode() const { return m_sqliteCode; }

    static DatabaseError fromSqlite(const QString &message, int resultCode)
    {
        DatabaseError e(message);
        e.m_sqliteCode = resultCode;
        return e;
    }

private:
    QString m_message;
    QString m_sqlState;
    int m_sqliteCode = 0;
};

} // namespace db
