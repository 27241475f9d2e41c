/*
 * Builds tagged scalars and converts them on request. Several tags share one stored form: the
 * integer tags an int64_t, the three fractional ones a double, both text tags a QString. Each
 * conversion therefore looks at the tag before it reads the storage, and falls back to zero, empty
 * or invalid when the value has no such reading. Dates held as text all pass through
 * parseDatabaseText, whether they end up in local or in UTC terms.
 */
#include "Variant.h"

#include <QLocale>

#include <cmath>

namespace db {

Variant Variant::fromBool(bool v) { return {Type::Boolean, v}; }
Variant Variant::fromInt8(int8_t v) { return {Type::Int8, int64_t(v)}; }
Variant Variant::fromInt16(int16_t v) { return {Type::Int16, int64_t(v)}; }
Variant Variant::fromInt32(int32_t v) { return {Type::Int32, int64_t(v)}; }
Variant Variant::fromInt64(int64_t v) { return {Type::Int64, v}; }
Variant Variant::fromUInt16(uint16_t v) { return {Type::UInt16, int64_t(v)}; }
Variant Variant::fromUInt32(uint32_t v) { return {Type::UInt32, int64_t(v)}; }
Variant Variant::fromByte(uint8_t v) { return {Type::Byte, int64_t(v)}; }
// Widening keeps the float's own rounding: 0.1f later prints as 0.100000001490116.
Variant Variant::fromSingle(float v) { return {Type::Single, double(v)}; }
Variant Variant::fromDouble(double v) { return {Type::Double, v}; }
Variant Variant::fromCurrency(double v) { return {Type::Currency, v}; }
Variant Variant::fromDate(const QDateTime &v)
{
    // An invalid date-time becomes Null, so a Date built here holds a valid date.
    return v.isValid() ? Variant(Type::Date, DateParts{v.date(), v.time()}) : Variant();
}
Variant Variant::fromDateParts(const QDate &date, const QTime &time)
{
    // Only the date is essential: a missing or invalid time becomes midnight, an invalid date
    // gives Null.
    return date.isValid() ? Variant(Type::Date, DateParts{date, time.isValid() ? time : QTime(0, 0)}) : Variant();
}
Variant Variant::fromString(const QString &v) { return {Type::String, v}; }
Variant Variant::fromWideString(const QString &v) { return {Type::WideString, v}; }
Variant Variant::fromBlob(const QByteArray &v) { return {Type::Blob, v}; }

QByteArray Variant::toBytes() const
{
    if (m_type == Type::Blob)
        return std::get<QByteArray>(m_value);
    return toString().toUtf8();
}

bool Variant::isInteger() const
{
    switch (m_type) {
    case Type::Int8: case Type::Int16: case Type::Int32: case Type::Int64:
    case Type::UInt16: case Type::UInt32: case Type::Byte:
        return true;
    default:
        return false;
    }
}

bool Variant::isFloat() const
{
    return m_type == Type::Single || m_type == Type::Double || m_type == Type::Currency;
}

bool Variant::toBool() const
{
    if (m_type == Type::Boolean)
        return std::get<bool>(m_value);
    // Everything else counts as true when its whole part is not zero: text "2" is true, while
    // null, dates and blobs give 0 and so false.
    return toInt64() != 0;
}

int64_t Variant::toInt64() const
{
    if (isInteger())
        return std::get<int64_t>(m_value);
    if (isFloat())
        return int64_t(std::get<double>(m_value));
    if (m_type == Type::Boolean)
        return std::get<bool>(m_value) ? 1 : 0;
    if (isText()) {
        bool ok = false;
        const qlonglong v = std::get<QString>(m_value).trimmed().toLongLong(&ok);
        // Text that is no whole number gets a second chance as a fraction, which is cut towards
        // zero: "12.7" gives 12, "abc" gives 0.
        return ok ? v : int64_t(toDouble());
    }
    return 0;
}

double Variant::toDouble() const
{
    if (isFloat())
        return std::get<double>(m_value);
    if (isInteger())
        return double(std::get<int64_t>(m_value));
    if (m_type == Type::Boolean)
        return std::get<bool>(m_value) ? 1 : 0;
    if (isText()) {
        bool ok = false;
        // QString's own conversion follows the C locale whatever the user's settings: "1.5" is
        // read, "1,5" is not and gives 0.
        const double v = std::get<QString>(m_value).trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    }
    return 0.0;
}

QDateTime Variant::toDateTime() const
{
    if (m_type == Type::Date) {
        const DateParts &p = std::get<DateParts>(m_value);
        return QDateTime(p.date, p.time);
    }
    if (isText())
        return fromDatabaseText(std::get<QString>(m_value));
    return {};
}

QDateTime Variant::toNaiveDateTime() const
{
    if (m_type == Type::Date) {
        const DateParts &p = std::get<DateParts>(m_value);
        // UTC has no daylight-saving jumps, so the stored hour comes back unchanged even where
        // local clocks skip it.
        return QDateTime(p.date, p.time, Qt::UTC);
    }
    if (isText()) {
        const QByteArray text = std::get<QString>(m_value).trimmed().toLatin1();
        QDate date;
        QTime time;
        if (parseDatabaseText(text.constData(), int(text.size()), &date, &time))
            return QDateTime(date, time, Qt::UTC);
    }
    return {};
}

QString Variant::toString() const
{
    switch (m_type) {
    case Type::Null:
        return {};
    case Type::Boolean:
        return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Date: {
        const DateParts &p = std::get<DateParts>(m_value);
        // The time is written even at midnight, as in "2024-03-05 00:00:00", a form
        // parseDatabaseText reads back.
        return p.date.toString(QStringLiteral("yyyy-MM-dd")) + p.time.toString(QStringLiteral(" HH:mm:ss"));
    }
    case Type::String:
    case Type::WideString:
        return std::get<QString>(m_value);
    case Type::Blob:
        return QString::fromUtf8(std::get<QByteArray>(m_value));
    default:
        break;
    }
    if (isInteger())
        return QString::number(std::get<int64_t>(m_value));
    const double v = std::get<double>(m_value);
    // Whole values print as plain digits, 3.0 as "3". The finite test and the 1e15 limit keep the
    // cast to int64_t in range.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(int64_t(v));
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as "0.3".
    return QString::number(v, 'g', 15);
}

QVariant Variant::toQVariant() const
{
    switch (m_type) {
    case Type::Null: return {};
    case Type::Boolean: return std::get<bool>(m_value);
    case Type::Date: return toDateTime();
    case Type::String:
    case Type::WideString: return std::get<QString>(m_value);
    case Type::Blob: return std::get<QByteArray>(m_value);
    default: break;
    }
    // The integer tags all leave as qlonglong, so the width the tag recorded is lost here.
    if (isInteger())
        return qlonglong(std::get<int64_t>(m_value));
    return std::get<double>(m_value);
}

QString toDatabaseText(const QDateTime &dt)
{
    // Milliseconds and time zone are dropped; an invalid date-time gives an empty text.
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime fromDatabaseText(const QString &text)
{
    const QByteArray t = text.trimmed().toLatin1();
    QDate date;
    QTime time;
    if (!parseDatabaseText(t.constData(), int(t.size()), &date, &time))
        return {};
    return QDateTime(date, time);
}

// Checks length and shape first, then the calendar, and writes the two results only when
// everything holds, so on false the caller's values are untouched.
bool parseDatabaseText(const char *s, int n, QDate *date, QTime *time)
{
    // "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS"
    if (n != 10 && n != 16 && n != 19)
        return false;
    // A 9 stands for any digit; other characters must match exactly, so a "T" between date and
    // time is refused. Shorter texts are checked against the start of the same pattern.
    static const char shape[] = "9999-99-99 99:99:99";
    for (int i = 0; i < n; ++i) {
        const bool digit = s[i] >= '0' && s[i] <= '9';
        if (shape[i] == '9' ? !digit : s[i] != shape[i])
            return false;
    }
    // The shape check has already proved these positions to be digits, so no test is needed:
    // num(5, 2) on "2024-03-05" gives 3.
    auto num = [s](int at, int len) {
        int v = 0;
        for (int i = 0; i < len; ++i)
            v = v * 10 + (s[at + i] - '0');
        return v;
    };
    const QDate d(num(0, 4), num(5, 2), num(8, 2));
    const QTime t = n == 10 ? QTime(0, 0) : QTime(num(11, 2), num(14, 2), n == 19 ? num(17, 2) : 0);
    // The shape alone would let through "2024-02-30" or an hour of 24.
    if (!d.isValid() || !t.isValid())
        return false;
    *date = d;
    *time = t;
    return true;
}

} // namespace db
