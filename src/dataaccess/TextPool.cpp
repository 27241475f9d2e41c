#include "TextPool.h"

#include <QAnyStringView>

namespace db {

namespace {

uint32_t hashOf(const char *s, int n)
{
    // FNV-1a: the texts are short and the hash runs once per text cell read.
    uint32_t h = 2166136261u;
    for (int i = 0; i < n; ++i)
        h = (h ^ uint8_t(s[i])) * 16777619u;
    return h;
}

} // namespace

uint32_t TextPool::intern(const char *utf8, int bytes)
{
    if ((m_texts.size() + 1) * 2 > qsizetype(m_slots.size()))
        grow();
    const uint32_t hash = hashOf(utf8, bytes);
    const size_t mask = m_slots.size() - 1;
    const QUtf8StringView wanted(utf8, bytes);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint32_t slot = m_slots[i];
        if (slot == 0) {
            const auto id = uint32_t(m_texts.size());
            m_texts.append(QString::fromUtf8(utf8, bytes));
            m_hashes.push_back(hash);
            m_slots[i] = id + 1;
            return id;
        }
        if (m_hashes[slot - 1] == hash && QAnyStringView::equal(wanted, m_texts[slot - 1]))
            return slot - 1;
    }
}

void TextPool::grow()
{
    std::vector<uint32_t> table(m_slots.empty() ? 64 : m_slots.size() * 2, 0);
    const size_t mask = table.size() - 1;
    for (uint32_t id = 0; id < uint32_t(m_texts.size()); ++id) {
        size_t i = m_hashes[id] & mask;
        while (table[i] != 0)
            i = (i + 1) & mask;
        table[i] = id + 1;
    }
    m_slots.swap(table);
}

void TextPool::clear()
{
    m_texts.clear();
    m_hashes.clear();
    m_slots.clear();
}

} // namespace db
