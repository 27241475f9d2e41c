#pragma once

struct sqlite3;

// The Oracle built-in functions that the library's SQL uses, registered on a stand-in connection
// under their Oracle names: NVL, DECODE, TRUNC, TO_NUMBER, and UPPER and LOWER for every letter;
// and the linguistic collation WEST_EUROPEAN (Portuguese order: letters, then accents, then case).
namespace hostdb {

void registerOracleFunctions(sqlite3 *db);

} // namespace hostdb
