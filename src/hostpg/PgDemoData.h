#pragma once

#include <QString>

struct pg_conn;
struct sqlite3;

namespace hostpg {

// Copies the demo's rows from a stand-in SQLite session (schemas attached) into the server, table
// by table with COPY, in one transaction, replacing the rows the tables had; then installs the
// on-line accounting check of the demo's cost object with pending accounting.
void copyDemoData(sqlite3 *source, pg_conn *target);

// The demo on the server: schemas and the rows of hostdb's deterministic generator at `scale`, the
// same rows the SQLite demo of that scale has. The rows are generated into `sqliteDir` when it has
// no demo yet (a temporary folder when empty), or read from the demo that is there.
void createDemoDatabase(const QString &conninfo, int scale = 1, const QString &sqliteDir = {});

} // namespace hostpg
