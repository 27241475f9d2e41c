#pragma once

#include "ServerSetting.h"

#include <QByteArrayList>

struct pg_conn;

namespace db {

class StatementProgress;

namespace pg {

// Sets each setting on the session and returns the values they replaced, in order (nothing is
// changed when this throws DatabaseError). Names and values travel as parameters. The call is
// waited for as a statement is: `progress` may stop it, and a server that does not answer gives up.
QByteArrayList applySettings(pg_conn *connection, const ServerSettings &settings, StatementProgress *progress);

// Puts the replaced values back; quiet, since it runs on the way out of a failed statement too. A
// broken or still busy connection is left alone (its session is gone with its settings, or the
// server no longer answers), and a server that takes more than a moment is not waited for.
void restoreSettings(pg_conn *connection, const ServerSettings &settings, const QByteArrayList &previous);

} // namespace pg
} // namespace db
