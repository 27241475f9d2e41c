#pragma once

#include <QList>
#include <QStringList>

struct sqlite3;

namespace hostdb {

// The demo's cost object whose movements still wait for their accounting.
constexpr int kDemoCostObjectWithPendingAccounting = 52;

// Makes the server's on-line accounting check refuse work on that cost object: staging it (the
// report run does, when it is in the report's cost-object list) leaves some accounting
// inconsistencies pending in the session and fails with a "CTB_ONLINE" application error, so the
// library's error handler shows its inconsistency viewer. Replaces an earlier version of the check.
void installPendingAccountingDemo(sqlite3 *db);

// The inconsistencies that check leaves pending, each as company, date (dd/mm/aaaa), key, kind,
// document and description: the same rows for every server the demo runs on.
QList<QStringList> demoPendingInconsistencies();

} // namespace hostdb
