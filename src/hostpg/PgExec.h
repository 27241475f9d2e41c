#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

struct pg_conn;
struct pg_result;

namespace hostpg {

struct ResultDeleter
{
    void operator()(pg_result *r) const;
};
using PgResult = std::unique_ptr<pg_result, ResultDeleter>;

// Runs a statement with text parameters ($1, $2, ... typed by the server); throws HostDbError
// with `what` and the server's message when it fails.
PgResult exec(pg_conn *connection, const QByteArray &sql, const QList<QByteArray> &params, const QString &what);
// A script of several statements, without parameters.
void execScript(pg_conn *connection, const QByteArray &sql, const QString &what);
// The first column of the first row, or a null QString when there is none or it is NULL.
QString scalar(pg_conn *connection, const QByteArray &sql, const QList<QByteArray> &params = {});

} // namespace hostpg
