#pragma once

#include "ServerSetting.h"

#include <QByteArrayList>

struct pg_conn;

namespace db::pg {

// Sets each setting on the session and returns the values they replaced, in order (nothing is
// changed when this throws DatabaseError). Names and values travel as parameters.
QByteArrayList applySettings(pg_conn *connection, const ServerSettings &settings);

// Puts the replaced values back; quiet, since it runs on the way out of a failed statement too. A
// broken connection is left alone: its session is gone with its settings.
void restoreSettings(pg_conn *connection, const ServerSettings &settings, const QByteArrayList &previous);

} // namespace db::pg
