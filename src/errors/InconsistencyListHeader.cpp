/*
 * Walks the rows once, gathering the distinct company codes and widening a date range, and formats
 * such a range as a period label or a document name. A column the source lacks is skipped, which
 * leaves the code list empty or the dates invalid, and a caller can test for that before
 * formatting.
 */
#include "InconsistencyListHeader.h"

#include "reportengine/RowSource.h"

#include <algorithm>

InconsistencyListHeader InconsistencyListHeader::of(const report::RowSource &rows)
{
    InconsistencyListHeader header;
    const int empresa = rows.columnIndex(QStringLiteral("CODIGO_EMPRESA"));
    const int data = rows.columnIndex(QStringLiteral("DATA"));
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (empresa >= 0) {
            const db::Variant code = rows.value(row, empresa);
            if (!code.isNull() && !header.empresas.contains(code.toInt64()))
                header.empresas.append(code.toInt64());
        }
        if (data >= 0) {
            const QDate date = rows.value(row, data).toDate();
            // Skips only the date part: the row's company was already taken above, so a row
            // without a date still counts for the companies.
            if (!date.isValid())
                continue;
            if (!header.primeira.isValid() || date < header.primeira)
                header.primeira = date;
            if (!header.ultima.isValid() || date > header.ultima)
                header.ultima = date;
        }
    }
    // Codes were added in order of first appearance; rows with 7, 3, 7 give the list 7, 3 and end
    // as 3, 7.
    std::sort(header.empresas.begin(), header.empresas.end());
    return header;
}

QString InconsistencyListHeader::periodo(const QDate &primeira, const QDate &ultima)
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    return primeira.toString(formato) + QStringLiteral(" a ") + ultima.toString(formato);
}

QString InconsistencyListHeader::nomeDocumento(const QDate &primeira, const QDate &ultima)
{
    const QString nome = QStringLiteral("Inconsistências Contábeis ");
    const QString mes = QStringLiteral("MM-yyyy");
    // The year is compared too, so 01-2025 and 01-2026 are named as two months.
    if (primeira.year() == ultima.year() && primeira.month() == ultima.month())
        return nome + primeira.toString(mes);
    return nome + primeira.toString(mes) + QStringLiteral(" a ") + ultima.toString(mes);
}
