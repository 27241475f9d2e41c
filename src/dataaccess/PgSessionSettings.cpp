#include "PgSessionSettings.h"

#include "DatabaseError.h"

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

// One SELECT of `call` per setting, its parameters the setting's own values in turn: `call` holds
// "%1" (and "%2") where they go, as in "set_config(%1, %2, false)".
Result selectEach(PGconn *connection, const char *call, const QByteArrayList &values, int perSetting)
{
    QStringList items;
    for (int i = 0; i < values.size() / perSetting; ++i) {
        QString item = QString::fromLatin1(call).arg(QLatin1Char('$') + QString::number(i * perSetting + 1));
        if (perSetting > 1)
            item = item.arg(QLatin1Char('$') + QString::number(i * perSetting + 2));
        items << item;
    }
    const QByteArray sql = "SELECT " + items.join(QStringLiteral(", ")).toLatin1();
    QVector<const char *> pointers;
    for (const QByteArray &v : values)
        pointers << v.constData();
    return Result(PQexecParams(connection, sql.constData(), int(pointers.size()), nullptr, pointers.constData(),
                               nullptr, nullptr, 0));
}

} // namespace

QByteArrayList applySettings(PGconn *connection, const ServerSettings &settings)
{
    if (settings.isEmpty())
        return {};
    QByteArrayList names, pairs;
    for (const ServerSetting &s : settings) {
        names << s.name.toUtf8();
        pairs << s.name.toUtf8() << s.value.toUtf8();
    }
    const Result current = selectEach(connection, "current_setting(%1)", names, 1);
    if (PQresultStatus(current.get()) != PGRES_TUPLES_OK)
        throw DatabaseError(QString::fromUtf8(PQerrorMessage(connection)).trimmed());
    QByteArrayList previous;
    for (int i = 0; i < settings.size(); ++i)
        previous << QByteArray(PQgetvalue(current.get(), 0, i));
    const Result set = selectEach(connection, "set_config(%1, %2, false)", pairs, 2);
    if (PQresultStatus(set.get()) != PGRES_TUPLES_OK)
        throw DatabaseError(QString::fromUtf8(PQerrorMessage(connection)).trimmed());
    return previous;
}

void restoreSettings(PGconn *connection, const ServerSettings &settings, const QByteArrayList &previous)
{
    if (previous.isEmpty() || PQstatus(connection) != CONNECTION_OK)
        return;
    QByteArrayList pairs;
    for (int i = 0; i < settings.size() && i < previous.size(); ++i)
        pairs << settings[i].name.toUtf8() << previous[i];
    selectEach(connection, "set_config(%1, %2, false)", pairs, 2);
}

} // namespace db::pg
