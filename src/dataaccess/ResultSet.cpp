/*
 * Stores the rows of one result as a flat run of cells and turns a cell back into a Variant on
 * request. The append methods reduce a value to a type and an 8-byte payload; texts go to the pool
 * and blobs to a list, with the payload holding their index. m_cellCount and m_rowStart place a
 * new cell in its row, so setColumns comes first and appends belong between beginRow and endRow.
 * Reading finds a cell by arithmetic alone, which works because endRow makes every row equally
 * wide.
 */
#include "ResultSet.h"

#include <cstring>

namespace db {

namespace {

// A date as its Julian day and the milliseconds into it, in one integer.
constexpr int kMsecsBits = 27; // a day has fewer than 2^27 milliseconds

int64_t packDate(const QDate &date, const QTime &time)
{
    // Noon, 43,200,000 ms, fits in the low 27 bits and leaves the day above them untouched. An
    // invalid time is stored as midnight, so the two can't be told apart afterwards.
    return (date.toJulianDay() << kMsecsBits) | int64_t(time.isValid() ? time.msecsSinceStartOfDay() : 0);
}

Variant unpackDate(int64_t packed)
{
    return Variant::fromDateParts(QDate::fromJulianDay(packed >> kMsecsBits),
                                  QTime::fromMSecsSinceStartOfDay(int(packed & ((int64_t(1) << kMsecsBits) - 1))));
}

} // namespace

void ResultSet::setColumns(const QStringList &names)
{
    // Must run before the assignments below, because clear also empties m_columns and m_lastText.
    clear();
    m_columns = names;
    m_lastText.assign(size_t(names.size()), LastText{});
}

void ResultSet::pushText(Variant::Type type, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    push(type, Payload{.index = m_texts.intern(utf8.constData(), int(utf8.size()))});
}

void ResultSet::beginRow()
{
    m_rowStart = m_cellCount;
}

void ResultSet::appendText(const char *utf8, int bytes)
{
    const size_t column = m_cellCount - m_rowStart;
    // A cell beyond the last column has no slot to remember its text in.
    LastText *last = column < m_lastText.size() ? &m_lastText[column] : nullptr;
    if (last && last->type != Variant::Type::Null && last->bytes.size() == size_t(bytes)
        && std::memcmp(last->bytes.data(), utf8, size_t(bytes)) == 0) {
        // The remembered index still points at the same text, since the pool and this memory are
        // emptied together in clear.
        push(last->type, last->payload);
        return;
    }
    QDate date;
    QTime time;
    Variant::Type type;
    Payload payload;
    // The date-time form is exactly 19 bytes, so other lengths skip the parse. A 10-byte date
    // alone stays a string, as does a 19-byte text that fails to parse.
    if (bytes == 19 && parseDatabaseText(utf8, bytes, &date, &time)) {
        type = Variant::Type::Date;
        payload.integer = packDate(date, time);
    } else {
        type = Variant::Type::String;
        payload.index = m_texts.intern(utf8, bytes);
    }
    push(type, payload);
    if (last) {
        last->bytes.assign(utf8, size_t(bytes));
        last->type = type;
        last->payload = payload;
    }
}

void ResultSet::appendDate(const QDate &date, const QTime &time)
{
    if (date.isValid())
        push(Variant::Type::Date, Payload{.integer = packDate(date, time)});
    else
        appendNull();
}

void ResultSet::appendBlob(const char *bytes, int size)
{
    // The list's size before the append is the position the new blob takes.
    push(Variant::Type::Blob, Payload{.index = uint64_t(m_blobs.size())});
    m_blobs.append(QByteArray(bytes, size));
}

void ResultSet::append(const Variant &v)
{
    using T = Variant::Type;
    switch (v.type()) {
    case T::Null:
        return appendNull();
    case T::Single:
    case T::Double:
    case T::Currency:
        return push(v.type(), Payload{.real = v.toDouble()});
    case T::Date: {
        const QDateTime dt = v.toNaiveDateTime();
        return appendDate(dt.date(), dt.time());
    }
    case T::String:
    case T::WideString:
        // A string keeps its type here even if it reads like a date-time, since pushText does no
        // date parsing.
        return pushText(v.type(), v.toString());
    case T::Blob: {
        const QByteArray bytes = v.toBytes();
        return appendBlob(bytes.constData(), int(bytes.size()));
    }
    default: // booleans and every width of integer
        return push(v.type(), Payload{.integer = v.toInt64()});
    }
}

void ResultSet::endRow()
{
    // A row given fewer cells than columns is completed with nulls rather than shifting the next.
    const size_t end = m_rowStart + size_t(m_columns.size());
    while (m_cellCount < end)
        appendNull();
    // Surplus cells are cut off: with 3 columns, a row starting at cell 6 and given 4 cells ends
    // at 9, and the next row overwrites cell 9.
    m_cellCount = end;
    ++m_rowCount;
}

Variant ResultSet::value(int row, int column) const
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_columns.size())
        return {};
    // With 3 columns, row 5461 and column 1 give cell 16384, the first slot of the second chunk.
    const size_t at = size_t(row) * size_t(m_columns.size()) + size_t(column);
    const Chunk &chunk = *m_chunks[at / kChunkCells];
    const Payload p = chunk.payloads[at % kChunkCells];
    using T = Variant::Type;
    switch (chunk.types[at % kChunkCells]) {
    case T::Null: return {};
    case T::Boolean: return Variant::fromBool(p.integer != 0);
    case T::Int8: return Variant::fromInt8(int8_t(p.integer));
    case T::Int16: return Variant::fromInt16(int16_t(p.integer));
    case T::Int32: return Variant::fromInt32(int32_t(p.integer));
    case T::Int64: return Variant::fromInt64(p.integer);
    case T::UInt16: return Variant::fromUInt16(uint16_t(p.integer));
    case T::UInt32: return Variant::fromUInt32(uint32_t(p.integer));
    case T::Byte: return Variant::fromByte(uint8_t(p.integer));
    case T::Single: return Variant::fromSingle(float(p.real));
    case T::Double: return Variant::fromDouble(p.real);
    case T::Currency: return Variant::fromCurrency(p.real);
    case T::Date: return unpackDate(p.integer);
    case T::String: return Variant::fromString(m_texts.text(uint32_t(p.index)));
    case T::WideString: return Variant::fromWideString(m_texts.text(uint32_t(p.index)));
    case T::Blob: return Variant::fromBlob(m_blobs[qsizetype(p.index)]);
    }
    return {};
}

void ResultSet::clear()
{
    m_columns.clear();
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_cellCount = 0;
    m_texts.clear();
    m_lastText.clear();
    m_blobs.clear();
    m_rowCount = 0;
    m_rowStart = 0;
}

} // namespace db
