#pragma once

#include <QString>

struct sqlite3;

namespace hostdb {

// Fills a session's host database (schemas attached, routines registered) with the demo: three
// companies of 2026 with their warehouses, materials, cost objects, employees and a year of stock
// movements and receipts, and the consumption of 2025 before it (for comparisons; 2026's rows are
// the same with it or without it). Deterministic (fixed seed): the same scale gives the same rows. Existing
// rows of the demo's tables are replaced. Scale 1 gives about ten thousand movement rows
// of 2026 (requisition, product requisition, return and receipt items) and some nine thousand of
// 2025; scale N about N times as many, so scale 100 passes one million in 2026 alone. One transaction; throws HostDbError on failure.
void generateDemoData(sqlite3 *db, int scale);

// Creates the schemas in `dir` (folder created when needed) and fills them with the demo data of
// `scale`: what the demo host's database initialisation runs.
void createDemoDatabase(const QString &dir, int scale = 1);

} // namespace hostdb
