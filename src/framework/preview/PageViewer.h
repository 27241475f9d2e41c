#pragma once

#include "PageViewLayout.h"
#include "ReportPrinter.h"
#include "ZoomSetting.h"

#include <QAbstractScrollArea>
#include <QPixmap>

#include <exception>
#include <optional>

namespace report { class PageSource; }

namespace preview {

// Shows a generated report one page at a time, with the page scrolled inside the widget and
// space around it. Only the page on screen exists as pixels: it is drawn straight from the
// report when it first becomes visible, so a thousand-page report costs no more than one page.
class PageViewer : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int kLineStep = 20; // pixels per scroll-bar arrow step

    explicit PageViewer(QWidget *parent = nullptr);

    void setReport(report::PageSource *source);
    report::PageSource *report() const { return m_source; }

    // Generates the report onto the viewer, showing "page N" with a way to cancel. The first page
    // shows as soon as the report says it is complete. Returns false when the user cancelled; the
    // pages generated until then stay on view.
    bool generate();

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Pages count from 1; a number outside the report shows its nearest page.
    void gotoPage(int absolutePageNo);
    int absolutePageNo() const { return m_pageNo; }
    // Shows a page with the place `topMm` below its top edge at the top of the view (a group's header).
    void showPosition(int absolutePageNo, qreal topMm);
    int pageCount() const;

    void setZoomSetting(ZoomSetting setting);
    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    void setZoomPercentage(int percentage);
    // The zoom the page is shown at, also when a fitting mode chose it.
    int zoomPercentage() const { return m_layout.effectivePercentage(); }

    QString status() const { return m_status; }
    // After a cancelled generation: the page where the report stopped (its pages up to there can be
    // read, printed and saved); 0 when the report is whole.
    int stoppedAt() const;

    // Prints the report through the print dialog, offering the page on screen.
    bool print();
    ReportPrinter &printer() { return m_printer; }

    // The page in viewport coordinates.
    QRect pageRect() const;
    // Where a viewport point falls on the page on view, in millimetres from its corner; none off the page.
    std::optional<QPointF> pointOnPage(QPoint viewportPoint) const;

    // Marks a stretch of a page (a text found), in millimetres from the page corner: shows that
    // page and scrolls the mark into sight. The mark stays until cleared or another is set.
    void showHighlight(int absolutePageNo, const QRectF &rectMm);
    void clearHighlight();
    // The mark in viewport coordinates; empty when the page shown carries none.
    QRect highlightRect() const;

signals:
    void pageChanged();
    void statusChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    void showPage(int absolutePageNo);
    void clearPage();
    void setStatus(const QString &status);
    void showPageStatus();
    QString stoppedNote() const;
    void updateLayout();
    void renderPage(QSize size);
    void reportPaintFailure(std::exception_ptr failure);

    report::PageSource *m_source = nullptr;
    int m_pageNo = 0;
    bool m_generating = false;
    int m_pagesReady = 0; // while generating: the pages complete so far
    int m_stoppedAt = 0;  // the pages a cancelled generation left
    ZoomSetting m_zoomSetting = ZoomSetting::zsPageWidth;
    int m_percentage = 100;
    int m_reach = 0; // scroll room past the page's bottom, so that a position low on it can reach the top
    PageViewLayout m_layout;
    QString m_status;
    ReportPrinter m_printer;

    // The one rendered page: which page and at which size it was drawn.
    QPixmap m_pageImage;
    int m_imagePageNo = 0;
    bool m_renderFailed = false;

    int m_highlightPageNo = 0;
    QRectF m_highlightMm;
};

} // namespace preview
