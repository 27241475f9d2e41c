#pragma once

#include "Connection.h"

#include <QString>

namespace db {

// Which database a connection works on, the same for every session of it: the SQLite files it has
// attached, or the PostgreSQL server and database. Empty for a null connection.
QString connectionIdentity(Connection connection);

} // namespace db
