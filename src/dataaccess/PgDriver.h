#pragma once

#include "ResultSet.h"
#include "ServerSetting.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

struct pg_conn;

namespace db {

class Param;
class StatementProgress;

// The PostgreSQL side of the data access layer, over libpq. Queries reach it with their text already
// in the server's dialect (SqlDialect::toPostgres), still with named parameters.
namespace pg {

// One statement of a text as libpq takes it: named parameters replaced by $1, $2, ... and the
// names in that order (each name once, the first spelling kept).
struct NumberedStatement
{
    QString text;
    QStringList parameterNames;
};

// Splits a text at its semicolons (outside quotes and comments) and numbers each statement's
// parameters. Blank statements are dropped.
QVector<NumberedStatement> numberedStatements(const QString &sql);

// Runs the statements in order, each sent asynchronously with its parameters (types from the
// parameters' data types, text left for the server to infer), and fills `result` with the last
// result's rows when `fetchRows`. While the server works, `progress` (may be null) is told a few
// times a second and may stop the statement (StatementCancelled). Throws DatabaseError with the
// server's own message and SQLSTATE, ConnectionLost when the connection is broken. `settings` hold
// for these statements only: the session's own values are back when this returns or throws.
void run(pg_conn *connection, const QString &sql, const QVector<Param> &params, bool fetchRows, ResultSet &result,
         StatementProgress *progress = nullptr, const ServerSettings &settings = {});

// The server's routines outside the system catalogs, as "SCHEMA.NAME" in upper case.
QSet<QString> routineNames(pg_conn *connection);

void finish(pg_conn *connection);

} // namespace pg
} // namespace db
