/*
 * Interns UTF-8 texts in a hash table with open addressing and linear probing. A new text is
 * appended to m_entries, m_utf8 and m_texts in one step, so its id indexes the entry and the
 * decoded string alike. Ids count up from 0 in order of first appearance, and growing the table
 * leaves them unchanged.
 */
#include "TextPool.h"

#include <cstring>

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
    // Keeps the table at most half full, so a probe is bound to reach an empty slot and end. It
    // also makes the first table before the mask is taken from its size; the 33rd text takes 64
    // slots to 128.
    if ((m_entries.size() + 1) * 2 > m_slots.size())
        grow();
    const uint32_t hash = hashOf(utf8, bytes);
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint32_t slot = m_slots[i];
        if (slot == 0) {
            const auto id = uint32_t(m_entries.size());
            m_entries.push_back({hash, uint32_t(bytes), m_utf8.size()});
            m_utf8.append(utf8, size_t(bytes));
            m_texts.append(QString::fromUtf8(utf8, bytes));
            m_slots[i] = id + 1;
            return id;
        }
        const Entry &e = m_entries[slot - 1];
        if (e.hash == hash && e.bytes == uint32_t(bytes) && std::memcmp(m_utf8.data() + e.offset, utf8, size_t(bytes)) == 0)
            return slot - 1;
    }
}

void TextPool::grow()
{
    std::vector<uint32_t> table(m_slots.empty() ? 64 : m_slots.size() * 2, 0);
    const size_t mask = table.size() - 1;
    // The entries are already distinct, so each goes into the first empty slot without comparing
    // texts.
    for (uint32_t id = 0; id < uint32_t(m_entries.size()); ++id) {
        size_t i = m_entries[id].hash & mask;
        while (table[i] != 0)
            i = (i + 1) & mask;
        table[i] = id + 1;
    }
    m_slots.swap(table);
}

void TextPool::clear()
{
    m_texts.clear();
    m_utf8.clear();
    m_utf8.shrink_to_fit();
    m_entries.clear();
    m_slots.clear();
}

} // namespace db
