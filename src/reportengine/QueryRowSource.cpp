#include "QueryRowSource.h"


namespace report {

QStringList QueryRowSource::columnNames() const
{
    return m_query && m_query->isActive() ? m_query->fieldNames() : QStringList{};
}

int QueryRowSource::rowCount() const
{
    // A closed query has no rows to print; the report then gives its one empty page.
    return m_query && m_query->isActive() ? m_query->recordCount() : 0;
}

db::Variant QueryRowSource::value(int row, int column) const
{
    return m_query ? m_query->value(row, column) : db::Variant();
}

} // namespace report
