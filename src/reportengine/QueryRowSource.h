#pragma once

#include "RowSource.h"

#include "dataaccess/Query.h"

#include <QPointer>

namespace report {

// The rows of an open query, read where they lie: the query holds its whole result from open on,
// and the report reads it at generation time, so the query may be reopened between runs.
class QueryRowSource : public RowSource
{
public:
    explicit QueryRowSource(db::Query *query) : m_query(query) {}

    QStringList columnNames() const override;
    int rowCount() const override;
    db::Variant value(int row, int column) const override;

private:
    QPointer<db::Query> m_query;
};

} // namespace report
