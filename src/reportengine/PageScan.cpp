/*
 * Finds a text page by page, ignoring case. With an index, the constructor searches it once and
 * page() only picks out that page's hits; pages beyond the index are fetched and their texts
 * searched here.
 */
#include "PageScan.h"

namespace report {

PageScan::PageScan(const PageAccess &pages, const QString &needle)
    : m_pages(pages), m_needle(needle), m_index(pages.textIndex())
{
    if (m_index && !needle.isEmpty())
        m_hits = m_index->find(needle);
}

QVector<TextMatch> PageScan::page(int pageIndex) const
{
    QVector<TextMatch> out;
    if (m_needle.isEmpty())
        return out;
    if (m_index && pageIndex < m_index->pageCount())
        return m_index->matchesOnPage(pageIndex, m_hits);
    const std::shared_ptr<const DisplayPage> page = m_pages.page(pageIndex);
    if (!page)
        return out;
    const QVector<DisplayText> &texts = page->texts;
    for (int t = 0; t < texts.size(); ++t) {
        const QString &text = texts[t].text;
        if (text.size() < m_needle.size())
            continue;
        // The search resumes after the whole hit, so matches do not overlap: "aa" in "aaaa" is
        // found at 0 and 2.
        for (qsizetype at = text.indexOf(m_needle, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(m_needle, at + m_needle.size(), Qt::CaseInsensitive))
            out.append({pageIndex, t, int(at), int(m_needle.size())});
    }
    return out;
}

} // namespace report
