#pragma once

#include "PageAccess.h"
#include "PageDisplayList.h"

namespace report {

// The pages of a display list held whole in memory, read through the one-page-at-a-time interface:
// for lists built by hand or copied out of a small report.
class DisplayListPages : public PageAccess
{
public:
    explicit DisplayListPages(const PageDisplayList &list) : m_list(list) {}

    int pageCount() const override { return int(m_list.pages.size()); }
    std::shared_ptr<const DisplayPage> page(int pageIndex) const override
    {
        if (pageIndex < 0 || pageIndex >= m_list.pages.size())
            return nullptr;
        // Shares the list's page, which outlives every reader of it.
        return std::shared_ptr<const DisplayPage>(std::shared_ptr<const DisplayPage>{}, &m_list.pages[pageIndex]);
    }
    const QVector<GroupMark> &groupMarks() const override { return m_list.groupMarks; }

private:
    const PageDisplayList &m_list;
};

} // namespace report
