#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <variant>

namespace db {

// A tagged scalar as the host platform passes it around: the tag says how the value was produced,
// which matters to routines that choose a column or a format by the value's type.
class Variant
{
public:
    enum class Type : uint8_t {
        Null,
        Boolean,
        Int8,
        Int16,
        Int32,
        Int64,
        UInt16,
        UInt32,
        Byte,
        Single,
        Double,
        Currency,
        Date,
        String,
        WideString,
        Blob, // raw bytes of a picture column; never staged
    };

    Variant() = default;
    static Variant null() { return {}; }
    static Variant fromBool(bool v);
    static Variant fromInt8(int8_t v);
    static Variant fromInt16(int16_t v);
    static Variant fromInt32(int32_t v);
    static Variant fromInt64(int64_t v);
    static Variant fromUInt16(uint16_t v);
    static Variant fromUInt32(uint32_t v);
    static Variant fromByte(uint8_t v);
    static Variant fromSingle(float v);
    static Variant fromDouble(double v);
    static Variant fromCurrency(double v);
    static Variant fromDate(const QDateTime &v);
    static Variant fromDateParts(const QDate &date, const QTime &time);
    static Variant fromString(const QString &v);
    static Variant fromWideString(const QString &v);
    static Variant fromBlob(const QByteArray &v);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isInteger() const;
    bool isFloat() const;
    bool isNumber() const { return isInteger() || isFloat(); }
    bool isText() const { return m_type == Type::String || m_type == Type::WideString; }

    bool toBool() const;
    int64_t toInt64() const;   // 0 for null or text that is not a number
    double toDouble() const;   // 0 for null or text that is not a number
    QDateTime toDateTime() const; // in local time, as the workstation's clock reads
    // The date and time as stored, without any time-zone work (kept in UTC terms): cheap enough for
    // formatting and comparing every row of a large result.
    QDateTime toNaiveDateTime() const;
    QDate toDate() const { return toNaiveDateTime().date(); }
    // Plain text form: integers as digits, fractions with '.' and no grouping, dates ISO. Null is empty.
    QString toString() const;
    QVariant toQVariant() const;
    QByteArray toBytes() const; // blob bytes, or the UTF-8 of a text

    bool operator==(const Variant &o) const { return m_type == o.m_type && m_value == o.m_value; }

private:
    // Dates are kept as wall-clock parts: turning every date of a large result into a local
    // QDateTime costs a time-zone lookup each, and nothing but the clock check needs one.
    struct DateParts
    {
        QDate date;
        QTime time;
        bool operator==(const DateParts &o) const { return date == o.date && time == o.time; }
    };
    using Storage = std::variant<std::monostate, bool, int64_t, double, DateParts, QString, QByteArray>;
    Variant(Type t, Storage v) : m_type(t), m_value(std::move(v)) {}
    Type m_type = Type::Null;
    Storage m_value;
};

// Date-times travel to and from the database as "YYYY-MM-DD HH:MM:SS" text.
QString toDatabaseText(const QDateTime &dt);
QDateTime fromDatabaseText(const QString &text); // local time; invalid when the text is not a date
// Reads "YYYY-MM-DD HH:MM:SS" (or its date alone) into its parts; false when it is not a date.
bool parseDatabaseText(const char *text, int length, QDate *date, QTime *time);

} // namespace db
