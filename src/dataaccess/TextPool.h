#pragma once

#include <QString>
#include <QVector>

#include <cstdint>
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

    QVector<QString> m_texts;
    std::vector<uint32_t> m_hashes; // per id, so that growing the table rehashes nothing
    std::vector<uint32_t> m_slots;  // open addressing: id + 1, 0 for an empty slot
};

} // namespace db
