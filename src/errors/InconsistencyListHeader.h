#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace report {
class RowSource;
}

// What heads the printed inconsistency list: the companies and the dates of the rows it lists
// (not the session's company nor today's date), and the name of the document and its file.
struct InconsistencyListHeader
{
    QList<qint64> empresas; // distinct company codes, ascending
    QDate primeira;         // earliest and latest date; invalid without rows
    QDate ultima;

    // Reads the columns CODIGO_EMPRESA and DATA of every row.
    static InconsistencyListHeader of(const report::RowSource &rows);

    // "08/01/2026 a 28/01/2026".
    static QString periodo(const QDate &primeira, const QDate &ultima);
    // "Inconsistências Contábeis 01-2026" for dates within one month, else with both months
    // ("… 12-2025 a 01-2026"): dashes, since the name becomes a file name.
    static QString nomeDocumento(const QDate &primeira, const QDate &ultima);
};
