/*
 * Changes a group of PostgreSQL session settings around a run of statements and puts the old
 * values back afterwards. applySettings() reads the current values, then sets the new ones, and
 * returns the old; the caller hands that list to restoreSettings() with the same settings in the
 * same order, since the two are matched by position. Applying reports failures by throwing, while
 * restoring does not check its result.
 */
#include "PgSessionSettings.h"

#include "ConnectionLost.h"
#include "DatabaseError.h"
#include "FailureText.h"
#include "PgWait.h"
#include "StatementCancelled.h"

#include <libpq-fe.h>

#include <QStringList>

#include <memory>

namespace db::pg {

namespace {

struct ResultDeleter
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The restore runs after the statements, on the way out too: a server that needs longer than this
// for a few set_config calls is frozen, and the caller is not kept waiting for it.
constexpr int kRestoreLimitMs = 500;

// One SELECT of `call` per setting, its parameters the setting's own values in turn: `call` holds
// "%1" (and "%2") where they go, as in "set_config(%1, %2, false)".
Result selectEach(PGconn *connection, const char *call, const QByteArrayList &values, int perSetting,
                  StatementWait &wait)
{
    // Parameters are numbered across the whole list: two settings with perSetting 2 give "SELECT
    // set_config($1, $2, false), set_config($3, $4, false)".
    QStringList items;
    for (int i = 0; i < values.size() / perSetting; ++i) {
        QString item = QString::fromLatin1(call).arg(QLatin1Char('$') + QString::number(i * perSetting + 1));
        if (perSetting > 1)
            item = item.arg(QLatin1Char('$') + QString::number(i * perSetting + 2));
        items << item;
    }
    const QByteArray sql = "SELECT " + items.join(QStringLiteral(", ")).toLatin1();
    // These point into `values`, which must stay unchanged until the query is sent.
    QVector<const char *> pointers;
    for (const QByteArray &v : values)
        pointers << v.constData();
    if (!PQsendQueryParams(connection, sql.constData(), int(pointers.size()), nullptr, pointers.constData(), nullptr,
                           nullptr, 0))
        return nullptr;
    return Result(collectResults(connection, wait));
}

// Returns only for rows from a run nobody cancelled; a null result, from a query that could not be
// sent, counts as a failure.
void checkSelected(PGconn *connection, const Result &r, const StatementWait &wait)
{
    if (r && PQresultStatus(r.get()) == PGRES_TUPLES_OK && !wait.cancelled())
        return;
    if (wait.cancelled())
        throw StatementCancelled(wait.abandoned());
    const char *state = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
    const QString sqlState = state ? QString::fromLatin1(state) : QString();
    const QString message = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    const DatabaseError failure(message, sqlState);
    // The SQLSTATE is looked at too, because libpq may still report the connection as good when
    // the server has ended the session.
    if (PQstatus(connection) != CONNECTION_OK || FailureText::meansConnectionLost(failure))
        throw ConnectionLost(message, sqlState);
    throw failure;
}

} // namespace

QByteArrayList applySettings(PGconn *connection, const ServerSettings &settings, StatementProgress *progress)
{
    if (settings.isEmpty())
        return {};
    QByteArrayList names, pairs;
    for (const ServerSetting &s : settings) {
        names << s.name.toUtf8();
        pairs << s.name.toUtf8() << s.value.toUtf8();
    }
    StatementWait wait(connection, progress);
    // Read before anything is set, as set_config would overwrite the values to be kept; a failure
    // here leaves the session unchanged.
    const Result current = selectEach(connection, "current_setting(%1)", names, 1, wait);
    checkSelected(connection, current, wait);
    QByteArrayList previous;
    // The answer is one row with a column per setting. The texts are copied because they must
    // outlive the result.
    for (int i = 0; i < settings.size(); ++i)
        previous << QByteArray(PQgetvalue(current.get(), 0, i));
    // With false the values last for the session rather than for the current transaction only.
    const Result set = selectEach(connection, "set_config(%1, %2, false)", pairs, 2, wait);
    checkSelected(connection, set, wait);
    return previous;
}

void restoreSettings(PGconn *connection, const ServerSettings &settings, const QByteArrayList &previous)
{
    // An empty list means there is nothing to put back, and a busy connection cannot take another
    // query.
    if (previous.isEmpty() || PQstatus(connection) != CONNECTION_OK || stillBusy(connection))
        return;
    QByteArrayList pairs;
    for (int i = 0; i < settings.size() && i < previous.size(); ++i)
        pairs << settings[i].name.toUtf8() << previous[i];
    StatementWait wait(connection, nullptr, kRestoreLimitMs);
    selectEach(connection, "set_config(%1, %2, false)", pairs, 2, wait);
}

} // namespace db::pg
