#pragma once

struct sqlite3;
struct pg_conn;

// The cheap checks a handle from the host gets before the library works on it: a null handle, a
// handle of the other kind, a connection the host already closed. No check can catch every wrong
// pointer; these catch the usual mistakes with a message instead of a crash inside SQLite or libpq.
// Each throws std::runtime_error with the host's message.
namespace HostHandleCheck {

void requireSqlite(sqlite3 *handle);
void requirePostgres(pg_conn *handle);

} // namespace HostHandleCheck
