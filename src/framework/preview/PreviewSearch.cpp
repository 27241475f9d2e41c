#include "PreviewSearch.h"

#include <QLocale>

namespace preview {

void PreviewSearch::setPages(const report::PageAccess *pages)
{
    m_pages = pages;
    m_needle.clear();
    m_matches.clear();
    m_current = -1;
}

std::optional<report::TextMatch> PreviewSearch::next(const QString &needle, int pageOnView)
{
    return step(needle, 1, pageOnView);
}

std::optional<report::TextMatch> PreviewSearch::previous(const QString &needle, int pageOnView)
{
    return step(needle, -1, pageOnView);
}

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
        m_needle = needle;
        m_matches = m_pages ? report::TextSearch::findAll(*m_pages, needle) : QVector<report::TextMatch>{};
        m_current = -1;
    }
    if (m_matches.isEmpty())
        return std::nullopt;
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
    if (m_needle.isEmpty())
        return {};
    if (m_matches.isEmpty())
        return QStringLiteral("Nenhuma ocorrência de \"%1\"").arg(m_needle);
    return QStringLiteral("Ocorrência %1 de %2")
        .arg(QLocale().toString(m_current + 1), QLocale().toString(int(m_matches.size())));
}

} // namespace preview
