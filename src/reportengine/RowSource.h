#pragma once

#include "dataaccess/Variant.h"

#include <QStringList>

namespace report {

// The rows a report reads, in order. Kept apart from the data access layer so the engine can be
// fed without a database.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual QStringList columnNames() const = 0;
    virtual int rowCount() const = 0;
    virtual db::Variant value(int row, int column) const = 0;

    // Column index by name, without regard to case; -1 when absent.
    int columnIndex(const QString &name) const
    {
        const QStringList names = columnNames();
        for (int i = 0; i < names.size(); ++i)
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

} // namespace report
