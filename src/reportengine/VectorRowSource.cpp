#include "VectorRowSource.h"

namespace report {

void VectorRowSource::addRow(QVector<db::Variant> row)
{
    // Short rows read as NULL in their missing columns.
    row.resize(m_columns.size());
    m_rows.append(std::move(row));
}

db::Variant VectorRowSource::value(int row, int column) const
{
    return m_rows.at(row).at(column);
}

} // namespace report
