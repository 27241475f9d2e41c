#pragma once

#include <QString>

namespace db {

class DatabaseError;

// The library's own Portuguese sentence for a failure, chosen by what does not depend on wording or
// language: PostgreSQL's SQLSTATE, SQLite's result code, libpq's connection stage, the system's
// error number of a file. The original text is kept apart as the technical detail. Empty when
// nothing is known of the failure (the caller keeps the server's translation or its own words).
namespace FailureText {

// What a login to the PostgreSQL server had reached when it failed.
enum class ConnectionStage {
    Unreadable, // the connection string itself
    Unreached,  // no answer from a server at that address
    Refused,    // the server answered and refused the login or the database
};

QString forSqlState(const QString &sqlState, const QString &message = {});
QString forSqlite(int resultCode, const QString &message = {});
QString forConnection(ConnectionStage stage, const QString &message = {});
QString forFile(int errorNumber);

// The sentence for a failure of either server (its SQLSTATE or its result code, a lost or busy
// connection, a database without the system's tables); empty when none fits.
QString describe(const DatabaseError &e);
// describe(), or for any other failure of a server a general Portuguese sentence; a failure the
// library raised in its own words stays as it is.
QString forUser(const DatabaseError &e);
// The administrator's shutdowns (57P01-57P03), a connection exception or a connection closed in the
// middle of a statement: the session is gone, whatever the failure's class.
bool meansConnectionLost(const DatabaseError &e);

// "sentence\n(Detalhe técnico: detail)", or the sentence alone when the detail adds nothing.
QString withDetail(const QString &sentence, const QString &detail);

} // namespace FailureText
} // namespace db
