#pragma once

#include "DisplayPage.h"
#include "GroupMark.h"

#include <QVector>

#include <memory>

namespace report {

class PageTextIndex;

// Pages handed out one at a time, for readers of their contents (search, tests) that must not hold
// the whole report in memory.
class PageAccess
{
public:
    virtual ~PageAccess() = default;
    virtual int pageCount() const = 0;
    // Page `pageIndex` (from 0) as laid out; null when there is no such page.
    virtual std::shared_ptr<const DisplayPage> page(int pageIndex) const = 0;
    // Where each group's first header landed, in report order.
    virtual const QVector<GroupMark> &groupMarks() const = 0;
    // The pages' texts kept for searching, when the pages keep them (they may cover fewer pages
    // than there are); null when a search must read the pages themselves.
    virtual const PageTextIndex *textIndex() const { return nullptr; }
};

} // namespace report
