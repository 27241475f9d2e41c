#pragma once

#include "reportengine/TextSearch.h"

#include <QString>
#include <QVector>

#include <optional>

namespace preview {

// The preview's text search over the pages as laid out: finds every occurrence once per text
// searched, then steps through them forwards and backwards, wrapping at either end.
class PreviewSearch
{
public:
    // The pages searched; a new list (another generation) drops the occurrences found so far.
    void setPages(const report::PageAccess *pages);

    // The next (or previous) occurrence of `needle`. A new text, or a page on view (from 0) other
    // than the last occurrence's, starts from that page: its first occurrence or the next page's
    // going forwards, its last or the one before going back, wrapping at either end.
    std::optional<report::TextMatch> next(const QString &needle, int pageOnView);
    std::optional<report::TextMatch> previous(const QString &needle, int pageOnView);

    int count() const { return int(m_matches.size()); }
    int current() const { return m_current; } // from 0; -1 before the first step
    // "Ocorrência 3 de 17", or what was not found.
    QString status() const;

private:
    std::optional<report::TextMatch> step(const QString &needle, int direction, int pageOnView);
    int firstFrom(int pageOnView, int direction) const;

    const report::PageAccess *m_pages = nullptr;
    QString m_needle;
    QVector<report::TextMatch> m_matches;
    int m_current = -1;
};

} // namespace preview
