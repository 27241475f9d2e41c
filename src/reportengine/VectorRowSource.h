#pragma once

#include "RowSource.h"

#include <QVector>

namespace report {

// Rows held in memory: tests, benchmarks and callers that build their rows themselves.
class VectorRowSource : public RowSource
{
public:
    VectorRowSource() = default;
    explicit VectorRowSource(QStringList columns) : m_columns(std::move(columns)) {}

    void addRow(QVector<db::Variant> row);

    QStringList columnNames() const override { return m_columns; }
    int rowCount() const override { return int(m_rows.size()); }
    db::Variant value(int row, int column) const override;

private:
    QStringList m_columns;
    QVector<QVector<db::Variant>> m_rows;
};

} // namespace report
