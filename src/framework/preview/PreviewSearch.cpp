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

std::optional<report::TextMatch> PreviewSearch::next(const QString &needle)
{
    return step(needle, 1);
}

std::optional<report::TextMatch> PreviewSearch::previous(const QString &needle)
{
    return step(needle, -1);
}

std::optional<report::TextMatch> PreviewSearch::step(const QString &needle, int direction)
{
    if (needle != m_needle) {
        m_needle = needle;
        m_matches = m_pages ? report::TextSearch::findAll(*m_pages, needle) : QVector<report::TextMatch>{};
        m_current = -1;
    }
    if (m_matches.isEmpty())
        return std::nullopt;
    const int n = int(m_matches.size());
    if (m_current < 0)
        m_current = direction > 0 ? 0 : n - 1;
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
