#pragma once

#include "Variant.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <cstdint>

namespace db {

// The rows of one result, read whole when a query opens. Filled row by row, column by column in
// order, by whatever runs the statement; read by position.
class ResultSet
{
public:
    void setColumns(const QStringList &names);
    const QStringList &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // Building: beginRow, then one append per column, then endRow.
    void beginRow();
    void appendNull();
    void appendInt64(int64_t v);
    void appendDouble(double v);
    // UTF-8 text; "YYYY-MM-DD HH:MM:SS" is read as a date-time, as the servers hand dates over.
    void appendText(const char *utf8, int bytes);
    void appendDate(const QDate &date, const QTime &time);
    void appendBlob(const char *bytes, int size);
    void append(const Variant &v);
    void endRow();

    Variant value(int row, int column) const;
    void clear();

private:
    QStringList m_columns;
    QVector<QVector<Variant>> m_rows;
};

} // namespace db
