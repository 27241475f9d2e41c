#pragma once

struct sqlite3;

namespace hostdb {

class SessionContext;

// Registers the host's server routines under their Oracle names (upper case, dots included), all
// sharing `context`; the connection takes ownership of it and deletes it when it closes.
void registerServerRoutines(sqlite3 *db, SessionContext *context);

} // namespace hostdb
