#pragma once

#include "dataaccess/ServerSetting.h"

namespace report {

// The settings the report texts run with on PostgreSQL (db::Query::setServerSettings).
//
// A report reads a period's movements and looks each one's ledger line up by its key. At the
// server's default costs a key lookup is priced far above reading the whole ledger into a hash, so
// a month read all 940 thousand lines of the scale-100 demo to join 56 thousand of them, three
// times the time of the lookups. The costs below are those of data the server holds in memory, as
// the host's movements are: page reads near sequential ones, an operator cheaper than a tuple. A
// month then looks its lines up, and a year, which joins most of the ledger, still hashes it.
db::ServerSettings serverSettings();

} // namespace report
