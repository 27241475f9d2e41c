/*
 * Keeps laid-out pages in order of use: a hit in find moves its entry to the end, and insert drops
 * the front one once the capacity is reached.
 */
#include "PageCache.h"

namespace report {

std::shared_ptr<const DisplayPage> PageCache::find(int pageIndex)
{
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries[i].first != pageIndex)
            continue;
        auto entry = m_entries.takeAt(i);
        m_entries.append(entry);
        return entry.second;
    }
    return nullptr;
}

void PageCache::insert(int pageIndex, std::shared_ptr<const DisplayPage> page)
{
    // The page's old entry goes first, so replacing a page never pushes out another.
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first == pageIndex) {
            m_entries.removeAt(i);
            break;
        }
    if (m_entries.size() >= m_capacity)
        m_entries.removeFirst();
    m_entries.append({pageIndex, std::move(page)});
}

} // namespace report
