#pragma once

#include "TextPool.h"
#include "Variant.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace db {

// The rows of one result, read whole when a query opens. Filled row by row, column by column in
// order, by whatever runs the statement; read by position.
//
// Cells are kept compactly, since a year's report holds hundreds of thousands of rows: one type
// byte and one 8-byte payload per cell (the number itself, a date packed as day and milliseconds,
// or the index of a text or blob), with each distinct text decoded and stored once per result.
class ResultSet
{
public:
    void setColumns(const QStringList &names);
    const QStringList &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return m_rowCount; }
    bool isEmpty() const { return m_rowCount == 0; }

    // Building: beginRow, then one append per column, then endRow.
    void beginRow();
    void appendNull() { pushType(Variant::Type::Null); }
    void appendInt64(int64_t v)
    {
        push(v >= INT32_MIN && v <= INT32_MAX ? Variant::Type::Int32 : Variant::Type::Int64, Payload{.integer = v});
    }
    void appendDouble(double v) { push(Variant::Type::Double, Payload{.real = v}); }
    // UTF-8 text; "YYYY-MM-DD HH:MM:SS" is read as a date-time, as the servers hand dates over.
    void appendText(const char *utf8, int bytes);
    void appendDate(const QDate &date, const QTime &time);
    void appendBlob(const char *bytes, int size);
    void append(const Variant &v);
    void endRow();

    Variant value(int row, int column) const;
    void clear();

    // Texts stored for the whole result, each distinct one once.
    int distinctTextCount() const { return m_texts.size(); }

private:
    union Payload {
        int64_t integer;
        double real;
        uint64_t index; // of a text in the pool, or of a blob
    };
    // Cells live in fixed chunks, so that a growing result never copies what it holds already
    // nor briefly needs twice its size.
    static constexpr size_t kChunkCells = 16384;
    struct Chunk
    {
        Variant::Type types[kChunkCells];
        Payload payloads[kChunkCells];
    };
    // The cell's type, and the payload slot to fill (left as it is for a null, which has none).
    Payload &pushType(Variant::Type type)
    {
        const size_t offset = m_cellCount % kChunkCells;
        if (offset == 0 && m_cellCount / kChunkCells == m_chunks.size())
            m_chunks.push_back(std::make_unique_for_overwrite<Chunk>());
        Chunk &chunk = *m_chunks[m_cellCount / kChunkCells];
        chunk.types[offset] = type;
        ++m_cellCount;
        return chunk.payloads[offset];
    }
    void push(Variant::Type type, Payload payload) { pushType(type) = payload; }
    void pushText(Variant::Type type, const QString &text);

    // The last text of each column and what it was stored as: a sorted report repeats its family,
    // cost object and dates row after row, and a repeat is stored again without being parsed,
    // hashed or looked up.
    struct LastText
    {
        std::string bytes;
        Variant::Type type = Variant::Type::Null; // Null: nothing remembered yet
        Payload payload{};
    };
    std::vector<LastText> m_lastText;

    QStringList m_columns;
    std::vector<std::unique_ptr<Chunk>> m_chunks;
    size_t m_cellCount = 0;
    TextPool m_texts;
    QVector<QByteArray> m_blobs;
    int m_rowCount = 0;
    size_t m_rowStart = 0;
};

} // namespace db
