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
Variant Variant::fromSingle(float v) { return {Type::Single, double(v)}; }
Variant Variant::fromDouble(double v) { return {Type::Double, v}; }
Variant Variant::fromCurrency(double v) { return {Type::Currency, v}; }
Variant Variant::fromDate(const QDateTime &v) { return v.isValid() ? Variant(Type::Date, v) : Variant(); }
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
        const double v = std::get<QString>(m_value).trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    }
    return 0.0;
}

QDateTime Variant::toDateTime() const
{
    if (m_type == Type::Date)
        return std::get<QDateTime>(m_value);
    if (isText())
        return fromDatabaseText(std::get<QString>(m_value));
    return {};
}

QString Variant::toString() const
{
    switch (m_type) {
    case Type::Null:
        return {};
    case Type::Boolean:
        return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Date:
        return toDatabaseText(std::get<QDateTime>(m_value));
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
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(int64_t(v));
    return QString::number(v, 'g', 15);
}

QVariant Variant::toQVariant() const
{
    switch (m_type) {
    case Type::Null: return {};
    case Type::Boolean: return std::get<bool>(m_value);
    case Type::Date: return std::get<QDateTime>(m_value);
    case Type::String:
    case Type::WideString: return std::get<QString>(m_value);
    case Type::Blob: return std::get<QByteArray>(m_value);
    default: break;
    }
    if (isInteger())
        return qlonglong(std::get<int64_t>(m_value));
    return std::get<double>(m_value);
}

QString toDatabaseText(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime fromDatabaseText(const QString &text)
{
    const QString t = text.trimmed();
    QDateTime dt;
    if (t.size() == 19)
        dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else if (t.size() == 10)
        dt = QDateTime(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    else if (t.size() == 16)
        dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm"));
    return dt.isValid() ? dt : QDateTime();
}

} // namespace db
