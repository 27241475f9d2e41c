#pragma once

#include "reportengine/PageSource.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace preview {

// Shows "page N" while a long report is generated or printed, with a button to cancel.
// Short runs finish before the dialog appears, so they never flash a window.
class ReportProgress
{
public:
    // `labelFormat` takes the page number as %1 and, when `totalPages` is known, the total as %2.
    ReportProgress(QWidget *parent, QString labelFormat, int totalPages = 0, int showAfterMs = 400);
    ~ReportProgress();
    ReportProgress(const ReportProgress &) = delete;
    ReportProgress &operator=(const ReportProgress &) = delete;

    // Reports one page; false once the user has cancelled.
    bool step(int pageNumber);
    report::PageProgress callback() { return [this](int page) { return step(page); }; }
    bool wasCancelled() const { return m_cancelled; }

private:
    void showDialog();

    QWidget *m_parent;
    QString m_labelFormat;
    int m_totalPages;
    int m_showAfterMs;
    bool m_cancelled = false;
    QElapsedTimer m_clock;
    qint64 m_lastEventsAt = -1;
    QPointer<QProgressDialog> m_dialog;
};

} // namespace preview
