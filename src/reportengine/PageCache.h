#pragma once

#include "DisplayPage.h"

#include <QVector>

#include <memory>
#include <utility>

namespace report {

// The few pages laid out last, so that repainting a page on screen, its thumbnail and a search step
// on it do not lay it out again each time. The least recently used page goes first.
class PageCache
{
public:
    explicit PageCache(int capacity) : m_capacity(capacity) {}

    std::shared_ptr<const DisplayPage> find(int pageIndex);
    void insert(int pageIndex, std::shared_ptr<const DisplayPage> page);
    void clear() { m_entries.clear(); }
    int size() const { return int(m_entries.size()); }

private:
    int m_capacity;
    QVector<std::pair<int, std::shared_ptr<const DisplayPage>>> m_entries; // most recent last
};

} // namespace report
