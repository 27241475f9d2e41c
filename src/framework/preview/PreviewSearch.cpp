/*
 * Runs a text search over report pages in slices, then walks the collected hits in a ring. start
 * resets the state and opens a scan, advance reads pages into one bucket per page, and finish
 * joins the buckets in page order, so the page order of the hits doesn't depend on the scan's
 * direction. While m_scan is set, m_matches is still empty, so a step with the same text first
 * drives the scan to its end.
 */
#include "PreviewSearch.h"

#include <QLocale>

namespace preview {

void PreviewSearch::setPages(const report::PageAccess *pages)
{
    m_pages = pages;
    m_needle.clear();
    m_matches.clear();
    m_current = -1;
    m_stoppedStatus.clear();
    m_scan.reset();
}

std::optional<report::TextMatch> PreviewSearch::next(const QString &needle, int pageOnView)
{
    return step(needle, 1, pageOnView);
}

std::optional<report::TextMatch> PreviewSearch::previous(const QString &needle, int pageOnView)
{
    return step(needle, -1, pageOnView);
}

void PreviewSearch::start(const QString &needle, int direction, int pageOnView)
{
    m_needle = needle;
    m_matches.clear();
    m_current = -1;
    m_stoppedStatus.clear();
    m_direction = direction < 0 ? -1 : 1;
    const int pages = m_pages ? m_pages->pageCount() : 0;
    // A page on view outside the report is pulled to the nearest valid index, which the modulo in
    // advance builds on.
    m_startPage = pages > 0 ? qBound(0, pageOnView, pages - 1) : 0;
    m_searched = 0;
    m_found = 0;
    m_byPage = QVector<QVector<report::TextMatch>>(pages);
    m_shown.reset();
    m_scan = m_pages && !needle.isEmpty() ? std::make_unique<report::PageScan>(*m_pages, needle) : nullptr;
    // With zero pages there is nothing to wait for, so the search ends here instead of staying in
    // the running state.
    if (m_scan && pages == 0)
        finish();
}

std::optional<report::TextMatch> PreviewSearch::advance(int pageBudget)
{
    if (!m_scan)
        return std::nullopt;
    const int pages = int(m_byPage.size());
    std::optional<report::TextMatch> firstFound;
    for (int done = 0; m_searched < pages && (pageBudget <= 0 || done < pageBudget); ++done, ++m_searched) {
        // Adding pages keeps the index non-negative when going back: with 5 pages from page 1, the
        // third round gives (1 - 2) % 5 = -1, then 4, so the order is 1, 0, 4, 3, 2.
        const int page = ((m_startPage + m_direction * m_searched) % pages + pages) % pages;
        m_byPage[page] = m_scan->page(page);
        m_found += int(m_byPage[page].size());
        if (!m_shown && !m_byPage[page].isEmpty()) {
            // Going back, the last hit on the page is the nearest one.
            m_shown = m_direction > 0 ? m_byPage[page].first() : m_byPage[page].last();
            firstFound = m_shown;
        }
    }
    if (m_searched >= pages)
        finish();
    return firstFound;
}

void PreviewSearch::finish()
{
    m_scan.reset();
    m_matches.clear();
    m_matches.reserve(m_found);
    for (const QVector<report::TextMatch> &page : std::as_const(m_byPage))
        m_matches += page;
    m_byPage.clear();
    // The index of the hit already shown is known only after joining: if it was found first on
    // page 3 and pages 0 to 2 hold 4 hits, it becomes 4 or more.
    m_current = -1;
    if (m_shown)
        for (int i = 0; i < m_matches.size(); ++i)
            if (m_matches[i].page == m_shown->page && m_matches[i].text == m_shown->text
                && m_matches[i].start == m_shown->start)
                m_current = i;
}

void PreviewSearch::stop()
{
    if (!m_scan)
        return;
    const int pages = int(m_byPage.size());
    // Built before the resets below, since it reads both the needle and the page count held by
    // m_byPage.
    m_stoppedStatus = QStringLiteral("Busca de \"%1\" interrompida após %2 de %3 páginas")
                          .arg(m_needle, QLocale().toString(m_searched), QLocale().toString(pages));
    m_scan.reset();
    m_byPage.clear();
    m_matches.clear();
    m_current = -1;
    m_needle.clear(); // the same text again searches anew
}

// Needs a non-empty list, which step checks first. With hits on pages 2, 5, 5 and page 3 on view,
// forwards gives index 1 and back gives 0.
int PreviewSearch::firstFrom(int pageOnView, int direction) const
{
    const int n = int(m_matches.size());
    if (direction > 0) {
        for (int i = 0; i < n; ++i)
            if (m_matches[i].page >= pageOnView)
                return i;
        return 0;
    }
    for (int i = n - 1; i >= 0; --i)
        if (m_matches[i].page <= pageOnView)
            return i;
    return n - 1;
}

std::optional<report::TextMatch> PreviewSearch::step(const QString &needle, int direction, int pageOnView)
{
    if (needle != m_needle) {
        start(needle, direction, pageOnView);
        advance(0);
        return m_current >= 0 ? std::optional(m_matches[m_current]) : std::nullopt;
    }
    // Finishing leaves m_current on the hit found first, so with its page on view this step moves
    // on to the one after or before it.
    if (m_scan)
        advance(0);
    if (m_matches.isEmpty())
        return std::nullopt;
    // Adding n lets a step back from the first hit wrap: with 17 hits, (0 - 1 + 17) % 17 = 16.
    const int n = int(m_matches.size());
    // The user reads from where they are: a search begun, or resumed after turning to another
    // page, goes on from the page on view rather than from the first one.
    if (m_current < 0 || m_matches[m_current].page != pageOnView)
        m_current = firstFrom(pageOnView, direction);
    else
        m_current = (m_current + direction + n) % n;
    return m_matches[m_current];
}

QString PreviewSearch::status() const
{
    if (m_scan) {
        const QString far = QStringLiteral("Localizando \"%1\": página %2 de %3")
                                .arg(m_needle, QLocale().toString(m_searched), QLocale().toString(int(m_byPage.size())));
        if (m_found == 0)
            return far;
        return far + (m_found == 1 ? QStringLiteral(", 1 ocorrência até agora")
                                   : QStringLiteral(", %1 ocorrências até agora").arg(QLocale().toString(m_found)));
    }
    // Tested before the needle, because stop empties the needle and the message would otherwise be
    // lost.
    if (!m_stoppedStatus.isEmpty())
        return m_stoppedStatus;
    if (m_needle.isEmpty())
        return {};
    if (m_matches.isEmpty())
        return QStringLiteral("Nenhuma ocorrência de \"%1\"").arg(m_needle);
    return QStringLiteral("Ocorrência %1 de %2")
        .arg(QLocale().toString(m_current + 1), QLocale().toString(int(m_matches.size())));
}

} // namespace preview
