#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace db {

// The library's statements are written for the host's Oracle server; the stand-in server is SQLite
// with the host's routines registered as functions under their Oracle names. This rewrites the few
// Oracle forms the library uses into their SQLite equivalents and leaves everything else untouched:
//  - a call of a registered routine named schema.package.name (with or without parentheses, since
//    Oracle calls argument-less functions without them) and the pseudo-columns SYSDATE and USER;
//  - "DELETE table WHERE ..." without FROM;
//  - an anonymous block "BEGIN call; ... END;", run as a SELECT of its calls, or, when it also
//    changes data ("BEGIN call; DELETE t; END;"), as its statements one after the other;
//  - "SET ROLE name IDENTIFIED BY :password", run as the server's role routine with the password
//    still a bound parameter.
// `routines` holds the registered function names in upper case.
class SqlDialect
{
public:
    static QString toSqlite(const QString &oracleSql, const QSet<QString> &routines);
    // The same text for the stand-in on PostgreSQL: the Oracle forms above with the server's
    // functions (schema.package_routine), and the few forms where SQLite and PostgreSQL part
    // (date arithmetic, DECODE, join hints, unnamed subqueries; see PgSyntax.h). Parameters stay
    // named; statements of a block are separated by semicolons. `routines` as "SCHEMA.NAME".
    static QString toPostgres(const QString &oracleSql, const QSet<QString> &routines);
    // Named parameters in order of first occurrence, each once (compared without regard to case).
    static QStringList parameterNames(const QString &sql);
    static QString roleRoutine() { return QStringLiteral("TALVO.SET_ROLE"); }
};

} // namespace db
