#include "PageViewer.h"

#include "ReportProgress.h"
#include "framework/Guard.h"
#include "reportengine/PageSource.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace preview {

namespace {
// Every layout of the library is A4 portrait; used before a report has pages.
const QSizeF kA4Mm(210, 297);
} // namespace

PageViewer::PageViewer(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The page box drives the keys; the viewer only scrolls.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(kLineStep);
    horizontalScrollBar()->setSingleStep(kLineStep);
}

void PageViewer::setReport(report::PageSource *source)
{
    m_source = source;
    m_pageNo = 0;
    m_stoppedAt = 0;
    m_pageImage = QPixmap();
    m_imagePageNo = 0;
    setStatus(QString());
    updateLayout();
    viewport()->update();
}

int PageViewer::pageCount() const
{
    if (m_generating)
        return m_pagesReady;
    return (m_source && (m_source->isGenerated() || m_source->isStopped())) ? m_source->pageCount() : 0;
}

void PageViewer::clearPage()
{
    m_pageNo = 0;
    m_highlightPageNo = 0;
    m_pageImage = QPixmap();
    m_imagePageNo = 0;
    updateLayout();
    viewport()->update();
}

bool PageViewer::generate()
{
    if (!m_source)
        return false;
    clearPage();

    // A page reported complete can be painted while the rest is still being laid out, so the
    // first page is on screen at once however long the report is.
    ReportProgress progress(this, QStringLiteral("Gerando a página %1..."));
    m_generating = true;
    m_pagesReady = 0;
    m_stoppedAt = 0;
    bool done = false;
    try {
        done = m_source->generate([&](int page) {
            m_pagesReady = page;
            setStatus(QStringLiteral("Gerando a página %1...").arg(QLocale().toString(page)));
            if (m_pageNo == 0) {
                showPage(1);
                // The window may not be on screen yet when generation starts with its first
                // focus: let it appear (no user input is taken) so the page is seen now.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                viewport()->repaint();
            }
            return progress.step(page);
        });
    } catch (...) {
        m_generating = false;
        clearPage();
        setStatus(QString());
        throw;
    }
    m_generating = false;
    if (!done) {
        // The pages generated so far stay to be read; the status says the report is not whole.
        m_stoppedAt = m_source->isStopped() ? m_source->pageCount() : 0;
        if (m_stoppedAt == 0) {
            clearPage();
            setStatus(QStringLiteral("Geração cancelada"));
        } else {
            showPage(qMax(1, m_pageNo));
        }
        return false;
    }
    showPage(qMax(1, m_pageNo));
    return true;
}

void PageViewer::firstPage() { gotoPage(1); }
void PageViewer::priorPage() { gotoPage(m_pageNo - 1); }
void PageViewer::nextPage() { gotoPage(m_pageNo + 1); }
void PageViewer::lastPage() { gotoPage(pageCount()); }

void PageViewer::gotoPage(int absolutePageNo)
{
    if (pageCount() > 0)
        showPage(absolutePageNo);
}

void PageViewer::showPage(int absolutePageNo)
{
    const int count = pageCount();
    const int page = count > 0 ? qBound(1, absolutePageNo, count) : 0;
    if (page != m_pageNo) {
        m_pageNo = page;
        m_reach = 0;
        updateLayout();
        // A new page is read from its top, like turning a sheet.
        verticalScrollBar()->setValue(0);
        viewport()->update();
    }
    showPageStatus();
    // Also when the page stayed: whoever asked for another number learns which page is shown.
    emit pageChanged();
}

void PageViewer::showPosition(int absolutePageNo, qreal topMm)
{
    gotoPage(absolutePageNo);
    if (m_pageNo <= 0)
        return;
    const QRect page = pageRect();
    const qreal pixelsPerMm = page.height() / m_source->pageSizeMm(m_pageNo - 1).height();
    // A little room above the header, so that it does not touch the view's edge.
    const int y = page.top() + qRound(topMm * pixelsPerMm) - 6;
    QScrollBar *vertical = verticalScrollBar();
    const int wanted = vertical->value() + y;
    // A header low on its page still comes to the top of the view: the page may scroll past its
    // bottom edge for it, until another page or zoom is chosen.
    if (m_layout.verticalRange() > 0) {
        m_reach = qMax(0, wanted - m_layout.verticalRange());
        vertical->setRange(0, m_layout.verticalRange() + m_reach);
    }
    vertical->setValue(wanted);
    viewport()->update();
}

void PageViewer::setZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    m_reach = 0;
    updateLayout();
    viewport()->update();
}

void PageViewer::setZoomPercentage(int percentage)
{
    m_percentage = qMax(1, percentage);
    setZoomSetting(ZoomSetting::zsPercentage);
}

bool PageViewer::print()
{
    if (!m_source)
        return false;
    // Not before the print dialog is confirmed: a clerk who cancels it printed nothing.
    m_printer.setOnPrinting([this] { setStatus(QStringLiteral("Imprimindo...")); });
    const bool printed = m_printer.print(*m_source, window(), m_pageNo);
    showPageStatus();
    return printed;
}

QRect PageViewer::pageRect() const
{
    return m_layout.pageRect(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void PageViewer::showHighlight(int absolutePageNo, const QRectF &rectMm)
{
    m_highlightPageNo = absolutePageNo;
    m_highlightMm = rectMm;
    gotoPage(absolutePageNo);
    // Into sight with some room around it: a third of the way down, and near the left when wide.
    const QRect mark = highlightRect();
    const QRect view = viewport()->rect();
    if (!view.contains(mark)) {
        QScrollBar *vertical = verticalScrollBar();
        QScrollBar *horizontal = horizontalScrollBar();
        if (mark.top() < view.top() || mark.bottom() > view.bottom())
            vertical->setValue(vertical->value() + mark.top() - view.height() / 3);
        if (mark.left() < view.left() || mark.right() > view.right())
            horizontal->setValue(horizontal->value() + mark.left() - view.width() / 4);
    }
    viewport()->update();
}

void PageViewer::clearHighlight()
{
    m_highlightPageNo = 0;
    viewport()->update();
}

std::optional<QPointF> PageViewer::pointOnPage(QPoint viewportPoint) const
{
    if (!m_source || m_pageNo <= 0)
        return std::nullopt;
    const QRect page = pageRect();
    if (page.isEmpty() || !page.contains(viewportPoint))
        return std::nullopt;
    const QSizeF mm = m_source->pageSizeMm(m_pageNo - 1);
    return QPointF((viewportPoint.x() - page.x()) * mm.width() / page.width(),
                   (viewportPoint.y() - page.y()) * mm.height() / page.height());
}

QRect PageViewer::highlightRect() const
{
    if (m_highlightPageNo <= 0 || m_highlightPageNo != m_pageNo || !m_source)
        return {};
    const QRect page = pageRect();
    const QSizeF mm = m_source->pageSizeMm(m_pageNo - 1);
    const qreal sx = page.width() / mm.width();
    const qreal sy = page.height() / mm.height();
    return QRectF(page.x() + m_highlightMm.x() * sx, page.y() + m_highlightMm.y() * sy, m_highlightMm.width() * sx,
                  m_highlightMm.height() * sy)
        .toAlignedRect()
        .adjusted(-2, -1, 2, 1);
}

void PageViewer::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void PageViewer::showPageStatus()
{
    const int count = pageCount();
    if (count == 0)
        setStatus(QString());
    else
        setStatus(QStringLiteral("Página %1 de %2").arg(QLocale().toString(m_pageNo), QLocale().toString(count))
                  + stoppedNote());
}

int PageViewer::stoppedAt() const
{
    return m_source && m_source->isStopped() ? m_stoppedAt : 0;
}

QString PageViewer::stoppedNote() const
{
    if (stoppedAt() <= 0)
        return {};
    return QStringLiteral(" (geração cancelada: o relatório parou na página %1)").arg(QLocale().toString(m_stoppedAt));
}

void PageViewer::updateLayout()
{
    PageViewLayout::Input in;
    in.pageSizeMm = m_pageNo > 0 ? m_source->pageSizeMm(m_pageNo - 1) : kA4Mm;
    in.dpiX = logicalDpiX();
    in.dpiY = logicalDpiY();
    in.area = maximumViewportSize();
    in.scrollBarExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    in.zoom = m_zoomSetting;
    in.percentage = m_percentage;
    m_layout = PageViewLayout::compute(in);

    verticalScrollBar()->setRange(0, m_layout.verticalRange() + m_reach);
    verticalScrollBar()->setPageStep(qMax(1, m_layout.viewportSize().height()));
    horizontalScrollBar()->setRange(0, m_layout.horizontalRange());
    horizontalScrollBar()->setPageStep(qMax(1, m_layout.viewportSize().width()));
}

void PageViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateLayout();
}

bool PageViewer::viewportEvent(QEvent *event)
{
    // A scroll bar appearing or going changes what the fitting zooms can use.
    if (event->type() == QEvent::Resize)
        updateLayout();
    return QAbstractScrollArea::viewportEvent(event);
}

void PageViewer::scrollContentsBy(int, int)
{
    // The page image is kept whole, so scrolling only blits it at a new place.
    viewport()->update();
}

void PageViewer::renderPage(QSize size)
{
    const qreal ratio = devicePixelRatioF();
    m_pageImage = QPixmap(); // the old page goes before the next one is drawn
    m_pageImage = QPixmap(size * ratio);
    m_pageImage.setDevicePixelRatio(ratio);
    m_pageImage.fill(palette().color(QPalette::Base));
    m_imagePageNo = m_pageNo;
    m_renderFailed = false;
    QPainter painter(&m_pageImage);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    try {
        m_source->paintPage(m_pageNo - 1, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    } catch (...) {
        // Painting runs inside Qt's event loop, where nothing may throw: the page stays blank
        // and the failure is reported once the paint event is over.
        m_renderFailed = true;
        reportPaintFailure(std::current_exception());
    }
}

void PageViewer::reportPaintFailure(std::exception_ptr failure)
{
    QTimer::singleShot(0, this, [failure] { runGuarded([failure] { std::rethrow_exception(failure); }); });
}

void PageViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (m_pageNo <= 0)
        return;

    const QRect page = pageRect();
    if (m_imagePageNo != m_pageNo || m_pageImage.deviceIndependentSize().toSize() != page.size())
        renderPage(page.size());
    painter.fillRect(page.translated(3, 3), palette().color(QPalette::Shadow));
    painter.drawPixmap(page.topLeft(), m_pageImage);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(page.adjusted(0, 0, -1, -1));

    if (const QRect mark = highlightRect(); !mark.isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(mark, QColor(255, 200, 0, 90));
        painter.setPen(QPen(QColor(230, 120, 0), 1.5));
        painter.drawRect(mark);
    }
}

} // namespace preview
