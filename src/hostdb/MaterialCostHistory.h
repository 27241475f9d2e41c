#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <optional>

struct sqlite3_stmt;

namespace hostdb {

// One material's receipts in entry order (date, note, item) with running sums of quantity and
// value, overall and per company, so that the last entry value and the average cost at any date
// are a binary search instead of a scan of all the material's receipts (report queries ask once
// per row).
class MaterialCostHistory
{
public:
    // Appends the receipts `stmt` yields (DATA_ENTRADA, CODIGO_EMPRESA, QUANTIDADE, VALOR_UNITARIO,
    // CODIGO_ALMOXARIFADO in entry order), all of them later than the receipts held; false when
    // stepping failed.
    bool append(sqlite3_stmt *stmt);

    // Receipts are loaded up to a date, not necessarily all of them: answers for a date up to
    // `heldThrough` (inclusive) are exact. Empty once every receipt is held.
    bool holds(const QByteArray &date) const { return m_complete || date <= m_heldThrough; }
    const QByteArray &heldThrough() const { return m_heldThrough; }
    void setHeldThrough(const QByteArray &date) { m_heldThrough = date; }
    void setComplete() { m_complete = true; m_heldThrough.clear(); }

    // Quantity-weighted average unit value of the receipts not after `date` in `empresa`
    // (0 = any company); nullopt when there is none.
    std::optional<double> averageCost(const QByteArray &date, qint64 empresa) const;

    // Unit value of the latest receipt not after `date`, restricted to a company and a warehouse
    // when they are not 0; nullopt when there is none or its value is NULL.
    std::optional<double> lastEntryValue(const QByteArray &date, qint64 empresa, qint64 almoxarifado) const;

private:
    struct Entry { qint64 empresa; qint64 almoxarifado; std::optional<double> valorUnitario; };
    QList<Entry> m_entries;
    struct Sums { QList<double> quantidade{0.0}; QList<double> valor{0.0}; };
    QList<QByteArray> m_dates;
    Sums m_all;
    QHash<qint64, Sums> m_byCompany;
    QByteArray m_heldThrough;
    bool m_complete = false;
};

} // namespace hostdb
