#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

#include <optional>

struct sqlite3_stmt;

namespace hostdb {

// One material's receipts in entry-date order with running sums of quantity and value, overall
// and per company, so that the average cost at any date is a binary search instead of a scan of
// all the material's receipts (the report asks once per returned item).
class MaterialCostHistory
{
public:
    // `stmt` yields DATA_ENTRADA, CODIGO_EMPRESA, QUANTIDADE, VALOR_UNITARIO ordered by date.
    static MaterialCostHistory load(sqlite3_stmt *stmt, bool *failed);

    // Quantity-weighted average unit value of the receipts not after `date` in `empresa`
    // (0 = any company); nullopt when there is none.
    std::optional<double> averageCost(const QByteArray &date, qint64 empresa) const;

private:
    struct Sums { QList<double> quantidade{0.0}; QList<double> valor{0.0}; };
    QList<QByteArray> m_dates;
    Sums m_all;
    QHash<qint64, Sums> m_byCompany;
};

} // namespace hostdb
