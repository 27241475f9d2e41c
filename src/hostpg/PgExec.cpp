#include "PgExec.h"

#include "dataaccess/ConnectionLost.h"
#include "dataaccess/FailureText.h"
#include "hostdb/HostDatabase.h"

#include <libpq-fe.h>

#include <QVector>

namespace hostpg {

void ResultDeleter::operator()(pg_result *r) const
{
    PQclear(r);
}

namespace {
QString messageOf(pg_conn *connection, const PGresult *r)
{
    if (r)
        if (const char *primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY))
            return QString::fromUtf8(primary);
    return QString::fromUtf8(PQerrorMessage(connection)).trimmed();
}

// "what: the server's message", in Portuguese by its SQLSTATE where one fits (the original kept
// as the technical detail); the server's own text otherwise (an application error says its own).
hostdb::HostDbError failureOf(pg_conn *connection, const PGresult *r, const QString &what)
{
    const QString original = QStringLiteral("%1: %2").arg(what, messageOf(connection, r));
    const char *state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    QString sentence = db::FailureText::forSqlState(state ? QString::fromLatin1(state) : QString(), original);
    if (sentence.isEmpty() && PQstatus(connection) != CONNECTION_OK)
        sentence = db::ConnectionLost::userText();
    return hostdb::HostDbError(sentence.isEmpty() ? original : db::FailureText::withDetail(sentence, original));
}
} // namespace

PgResult exec(pg_conn *connection, const QByteArray &sql, const QList<QByteArray> &params, const QString &what)
{
    QVector<const char *> values;
    for (const QByteArray &p : params)
        values << (p.isNull() ? nullptr : p.constData());
    PgResult r(PQexecParams(connection, sql.constData(), int(values.size()), nullptr, values.constData(), nullptr,
                            nullptr, 0));
    const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw failureOf(connection, r.get(), what);
    return r;
}

void execScript(pg_conn *connection, const QByteArray &sql, const QString &what)
{
    PgResult r(PQexec(connection, sql.constData()));
    const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw failureOf(connection, r.get(), what);
}

QString scalar(pg_conn *connection, const QByteArray &sql, const QList<QByteArray> &params)
{
    const PgResult r = exec(connection, sql, params, QStringLiteral("Consulta"));
    if (PQntuples(r.get()) == 0 || PQgetisnull(r.get(), 0, 0))
        return {};
    return QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
}

} // namespace hostpg
