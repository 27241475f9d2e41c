#pragma once

#include <QString>
#include <QVector>

#include <cstdint>
#include <string>
#include <vector>

namespace db {

// The distinct texts of one result, each decoded once and kept once: a column of family or
// cost-object names repeats a handful of values over thousands of rows, and every cell of it
// then shares one QString.
class TextPool
{
public:
    // The id of the UTF-8 text, adding it when it is new.
    uint32_t intern(const char *utf8, int bytes);
    const QString &text(uint32_t id) const { return m_texts[id]; }
    int size() const { return int(m_texts.size()); }
    void clear();

private:
    void grow();

    struct Entry
    {
        uint32_t hash;
        uint32_t bytes;
        size_t offset; // in m_utf8
    };
    QVector<QString> m_texts;
    // The texts as they came, so that a lookup compares bytes rather than UTF-8 against UTF-16.
    std::string m_utf8;
    std::vector<Entry> m_entries;  // per id; the hash kept so that growing the table rehashes nothing
    std::vector<uint32_t> m_slots; // open addressing: id + 1, 0 for an empty slot
};

} // namespace db
