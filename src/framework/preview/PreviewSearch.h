#pragma once

#include "reportengine/PageScan.h"
#include "reportengine/TextSearch.h"

#include <QString>
#include <QVector>

#include <memory>
#include <optional>

namespace preview {

// The preview's text search over the pages as laid out: finds every occurrence once per text
// searched, then steps through them forwards and backwards, wrapping at either end. A new text is
// searched a few pages at a time (`start`, then `advance` until it is no longer running), from the
// page on view in the search's direction, so that a window stays responsive over a long report and
// shows the first occurrence as soon as it is found.
class PreviewSearch
{
public:
    // The pages searched; a new list (another generation) drops the occurrences found so far.
    void setPages(const report::PageAccess *pages);

    // The next (or previous) occurrence of `needle`. A new text, or a page on view (from 0) other
    // than the last occurrence's, starts from that page: its first occurrence or the next page's
    // going forwards, its last or the one before going back, wrapping at either end. A text still
    // being searched is searched to the end first.
    std::optional<report::TextMatch> next(const QString &needle, int pageOnView);
    std::optional<report::TextMatch> previous(const QString &needle, int pageOnView);

    // Begins searching a new text (direction 1 forwards, -1 back); no page is read yet.
    void start(const QString &needle, int direction, int pageOnView);
    bool isRunning() const { return bool(m_scan); }
    const QString &needle() const { return m_needle; }
    bool isSearching(const QString &needle) const { return isRunning() && needle == m_needle; }
    // Searches up to `pageBudget` more pages (0: all that are left). Returns the occurrence to show
    // when the first one is found, once; nothing otherwise.
    std::optional<report::TextMatch> advance(int pageBudget);
    // Abandons the text being searched; the next step with it starts over.
    void stop();

    int count() const { return int(m_matches.size()); }
    int current() const { return m_current; } // from 0; -1 before the first step
    // "Ocorrência 3 de 17", what was not found, or how far a running search has got.
    QString status() const;

private:
    std::optional<report::TextMatch> step(const QString &needle, int direction, int pageOnView);
    int firstFrom(int pageOnView, int direction) const;
    void finish();

    const report::PageAccess *m_pages = nullptr;
    QString m_needle;
    QVector<report::TextMatch> m_matches;
    int m_current = -1;
    QString m_stoppedStatus;

    // The running search: which pages are left, what each page searched holds, what was shown.
    std::unique_ptr<report::PageScan> m_scan;
    int m_direction = 1;
    int m_startPage = 0;
    int m_searched = 0;
    int m_found = 0;
    QVector<QVector<report::TextMatch>> m_byPage;
    std::optional<report::TextMatch> m_shown;
};

} // namespace preview
