/*
 * Keeps one material's receipts as parallel lists and answers from running sums. append extends
 * the entries, the dates and each company's sums in step, and both queries turn a date into a
 * count of receipts by binary search over the dates. Dates compare as bytes, which is date order
 * for the stored year-first text.
 */
#include "MaterialCostHistory.h"

#include <sqlite3.h>

#include <algorithm>

namespace hostdb {

bool MaterialCostHistory::append(sqlite3_stmt *stmt)
{
    MaterialCostHistory &history = *this;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const qint64 empresa = sqlite3_column_int64(stmt, 1);
        const bool priced = sqlite3_column_type(stmt, 2) != SQLITE_NULL && sqlite3_column_type(stmt, 3) != SQLITE_NULL;
        // Receipts without quantity or price stay in the order but weigh nothing in the average.
        const double quantidade = priced ? sqlite3_column_double(stmt, 2) : 0.0;
        const double valor = priced ? quantidade * sqlite3_column_double(stmt, 3) : 0.0;
        history.m_entries.append({empresa, sqlite3_column_int64(stmt, 4),
                                  sqlite3_column_type(stmt, 3) == SQLITE_NULL
                                      ? std::nullopt
                                      : std::optional<double>(sqlite3_column_double(stmt, 3))});
        history.m_dates.append(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)),
                                          sqlite3_column_bytes(stmt, 0)));
        history.m_all.quantidade.append(history.m_all.quantidade.last() + quantidade);
        history.m_all.valor.append(history.m_all.valor.last() + valor);
        if (!history.m_byCompany.contains(empresa)) {
            // A company first seen here has had nothing before this entry.
            Sums sums;
            // m_dates already holds this receipt, so its size equals the leading 0.0 plus one sum
            // per earlier receipt: for the third receipt that is three zeros, and the loop below
            // appends the fourth value.
            sums.quantidade = QList<double>(history.m_dates.size(), 0.0);
            sums.valor = QList<double>(history.m_dates.size(), 0.0);
            history.m_byCompany.insert(empresa, sums);
        }
        // Companies without this receipt repeat their last sum, so one index fits every list.
        for (auto it = history.m_byCompany.begin(); it != history.m_byCompany.end(); ++it) {
            const bool mine = it.key() == empresa;
            it->quantidade.append(it->quantidade.last() + (mine ? quantidade : 0.0));
            it->valor.append(it->valor.last() + (mine ? valor : 0.0));
        }
    }
    sqlite3_reset(stmt);
    // On false, the rows read before the failure stay in the lists.
    return rc == SQLITE_DONE;
}

std::optional<double> MaterialCostHistory::averageCost(const QByteArray &date, qint64 empresa) const
{
    // Receipts dated exactly `date` are counted too. Index `count` then holds the sum of the first
    // `count` receipts, index 0 being the leading zero.
    const qsizetype count = std::upper_bound(m_dates.cbegin(), m_dates.cend(), date) - m_dates.cbegin();
    const Sums *sums = &m_all;
    if (empresa != 0) {
        auto it = m_byCompany.constFind(empresa);
        if (it == m_byCompany.constEnd())
            return std::nullopt;
        sums = &*it;
    }
    const double quantidade = sums->quantidade[count];
    if (quantidade == 0.0)
        return std::nullopt;
    return sums->valor[count] / quantidade;
}

std::optional<double> MaterialCostHistory::lastEntryValue(const QByteArray &date, qint64 empresa,
                                                          qint64 almoxarifado) const
{
    qsizetype i = std::upper_bound(m_dates.cbegin(), m_dates.cend(), date) - m_dates.cbegin();
    // The first match from the end decides: a NULL value there gives nullopt, and no older receipt
    // is tried.
    while (--i >= 0) {
        const Entry &e = m_entries[i];
        if ((empresa == 0 || e.empresa == empresa) && (almoxarifado == 0 || e.almoxarifado == almoxarifado))
            return e.valorUnitario;
    }
    return std::nullopt;
}

} // namespace hostdb
