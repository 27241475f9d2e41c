#pragma once

#include <QString>
#include <QVector>

namespace db {

// A setting of the server's session that holds for one query's statements only (a planner cost, a
// memory limit): PostgreSQL's driver sets it before the statements and puts the session's own value
// back after them, however they end. SQLite has no such settings and ignores them.
struct ServerSetting
{
    QString name;
    QString value;
};
using ServerSettings = QVector<ServerSetting>;

} // namespace db
