#pragma once

#include "PageAccess.h"
#include "PageTextIndex.h"
#include "TextMatch.h"

#include <QString>
#include <QVector>

namespace report {

// One text looked for page by page, so that a caller can spread a long search over time: from the
// pages' text index where they keep one, else by reading each page.
class PageScan
{
public:
    PageScan(const PageAccess &pages, const QString &needle);
    // The occurrences on page `pageIndex` (from 0), in the order the texts were placed.
    QVector<TextMatch> page(int pageIndex) const;

private:
    const PageAccess &m_pages;
    QString m_needle;
    const PageTextIndex *m_index = nullptr;
    PageTextIndex::Hits m_hits;
};

} // namespace report
