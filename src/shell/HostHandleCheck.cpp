#include "HostHandleCheck.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <stdexcept>

namespace HostHandleCheck {

namespace {

// libpq reads only fields of its own struct here, all inside a sqlite3's size too, and a finished
// connection reports CONNECTION_BAD: the four together hold only for a live PostgreSQL session.
bool looksLikeOpenPostgres(pg_conn *handle)
{
    return PQstatus(handle) == CONNECTION_OK && PQprotocolVersion(handle) >= 3 && PQsocket(handle) >= 0
           && PQbackendPID(handle) > 0;
}

// SQLite checks its handle's state word before it touches anything else, and answers SQLITE_MISUSE
// for a closed handle or a pointer to something else.
bool looksLikeOpenSqlite(sqlite3 *handle)
{
    sqlite3_stmt *statement = nullptr;
    const int rc = sqlite3_prepare_v2(handle, "SELECT 1", -1, &statement, nullptr);
    sqlite3_finalize(statement);
    return rc != SQLITE_MISUSE;
}

} // namespace

void requireSqlite(sqlite3 *handle)
{
    if (!handle)
        throw std::runtime_error("DBSync recebeu uma conexão nula: informe a conexão SQLite (sqlite3*) aberta.");
    if (looksLikeOpenPostgres(reinterpret_cast<pg_conn *>(handle)))
        throw std::runtime_error(
            "DBSync recebeu uma conexão PostgreSQL: uma conexão da libpq (PGconn*) vai para DBSyncPg.");
    if (!looksLikeOpenSqlite(handle))
        throw std::runtime_error("DBSync recebeu uma conexão SQLite fechada ou inválida: informe a conexão "
                                 "aberta, que deve continuar aberta até LibExit ou o próximo DBSync.");
}

void requirePostgres(pg_conn *handle)
{
    if (!handle)
        throw std::runtime_error("DBSyncPg recebeu uma conexão nula: informe a conexão PostgreSQL (PGconn*) aberta.");
    if (looksLikeOpenPostgres(handle))
        return;
    if (looksLikeOpenSqlite(reinterpret_cast<sqlite3 *>(handle)))
        throw std::runtime_error("DBSyncPg recebeu uma conexão SQLite: uma conexão sqlite3* vai para DBSync.");
    throw std::runtime_error("DBSyncPg recebeu uma conexão PostgreSQL fechada ou inválida: informe a conexão "
                             "aberta, que deve continuar aberta até LibExit ou o próximo DBSyncPg.");
}

} // namespace HostHandleCheck
