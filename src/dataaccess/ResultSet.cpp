#include "ResultSet.h"

namespace db {

void ResultSet::setColumns(const QStringList &names)
{
    m_columns = names;
    m_rows.clear();
}

void ResultSet::beginRow()
{
    m_rows.append(QVector<Variant>());
    m_rows.last().reserve(m_columns.size());
}

void ResultSet::appendNull() { m_rows.last().append(Variant()); }

void ResultSet::appendInt64(int64_t v)
{
    m_rows.last().append(v >= INT32_MIN && v <= INT32_MAX ? Variant::fromInt32(int32_t(v)) : Variant::fromInt64(v));
}

void ResultSet::appendDouble(double v) { m_rows.last().append(Variant::fromDouble(v)); }

void ResultSet::appendText(const char *utf8, int bytes)
{
    QDate date;
    QTime time;
    if (bytes == 19 && parseDatabaseText(utf8, bytes, &date, &time))
        m_rows.last().append(Variant::fromDateParts(date, time));
    else
        m_rows.last().append(Variant::fromString(QString::fromUtf8(utf8, bytes)));
}

void ResultSet::appendDate(const QDate &date, const QTime &time) { m_rows.last().append(Variant::fromDateParts(date, time)); }

void ResultSet::appendBlob(const char *bytes, int size) { m_rows.last().append(Variant::fromBlob(QByteArray(bytes, size))); }

void ResultSet::append(const Variant &v) { m_rows.last().append(v); }

void ResultSet::endRow() {}

Variant ResultSet::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows[row].size())
        return {};
    return m_rows[row][column];
}

void ResultSet::clear()
{
    m_columns.clear();
    m_rows.clear();
}

} // namespace db
