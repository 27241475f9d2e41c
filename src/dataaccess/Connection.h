#pragma once

struct sqlite3;
struct pg_conn;

namespace db {

// The kind of server a connection talks to. Everything above this layer is written once and runs
// on either; only the statement runner and the dialect's target differ.
enum class Driver { Sqlite, PostgreSql };

// A connection handle tagged with its driver. It never owns the handle: who opened it closes it.
// Converts implicitly from either handle, so a login step may return whichever it opened.
class Connection
{
public:
    Connection() = default;
    Connection(sqlite3 *handle) : m_driver(Driver::Sqlite), m_handle(handle) {}
    Connection(pg_conn *handle) : m_driver(Driver::PostgreSql), m_handle(handle) {}

    Driver driver() const { return m_driver; }
    bool isNull() const { return !m_handle; }
    explicit operator bool() const { return m_handle; }
    sqlite3 *sqlite() const { return m_driver == Driver::Sqlite ? static_cast<sqlite3 *>(m_handle) : nullptr; }
    pg_conn *postgres() const { return m_driver == Driver::PostgreSql ? static_cast<pg_conn *>(m_handle) : nullptr; }

    bool operator==(const Connection &o) const { return m_driver == o.m_driver && m_handle == o.m_handle; }

private:
    Driver m_driver = Driver::Sqlite;
    void *m_handle = nullptr;
};

} // namespace db
