/*
 * Computes, without any widget, how large a page is drawn, which scroll bars it needs and where it
 * lies in the viewport. compute() turns millimetres into pixels, picks the zoom factor, adds the
 * spacing around the page and lets fitBars() settle the bars. pageRect() then uses those stored
 * sizes with the scroll positions, so it needs a layout that came from compute().
 */
#include "PageViewLayout.h"

#include <QtMath>

namespace preview {

namespace {

QSizeF naturalPixels(const PageViewLayout::Input &in)
{
    return {in.pageSizeMm.width() / PageViewLayout::kMmPerInch * in.dpiX,
            in.pageSizeMm.height() / PageViewLayout::kMmPerInch * in.dpiY};
}

QSize scaled(QSizeF natural, qreal factor)
{
    // At least one pixel each way, however small the factor.
    return {qMax(1, qRound(natural.width() * factor)), qMax(1, qRound(natural.height() * factor))};
}

} // namespace

PageViewLayout PageViewLayout::compute(const Input &in)
{
    PageViewLayout layout;
    const QSizeF natural = naturalPixels(in);
    const int spacing2 = 2 * kPageSpacing;
    // Also keeps the divisions below from dividing by zero.
    if (natural.isEmpty()) {
        layout.m_viewportSize = in.area;
        return layout;
    }

    qreal factor = in.percentage / 100.0;
    switch (in.zoom) {
    case ZoomSetting::zsPageWidth: {
        // The page fills the width; when it is then taller than the area the vertical bar takes
        // its share of the width, so fit again to what is left.
        factor = (in.area.width() - spacing2) / natural.width();
        // If spacing2 were 20, a page 800 px wide in an area 1020 wide would get 1.25, and with a
        // 16 px bar 984 / 800 = 1.23.
        if (natural.height() * factor + spacing2 > in.area.height())
            factor = (in.area.width() - in.scrollBarExtent - spacing2) / natural.width();
        break;
    }
    case ZoomSetting::zsWholePage:
        // The smaller ratio wins, so that both sides fit.
        factor = qMin((in.area.width() - spacing2) / natural.width(),
                      (in.area.height() - spacing2) / natural.height());
        break;
    case ZoomSetting::zsPercentage:
        break;
    }
    // An area narrower than the spacing gives a negative factor; 1% is the floor for every zoom
    // kind.
    factor = qMax(factor, 0.01);

    layout.m_pageSize = scaled(natural, factor);
    layout.m_effectivePercentage = qRound(factor * 100);
    layout.m_contentSize = layout.m_pageSize + QSize(spacing2, spacing2);
    layout.fitBars(in.area, in.scrollBarExtent);
    return layout;
}

void PageViewLayout::fitBars(QSize area, int extent)
{
    // A bar shown on one side can make the other one necessary: settle in two passes.
    QSize viewport = area;
    bool vertical = false;
    bool horizontal = false;
    // Content of 990 x 900 in an area of 1000 x 800 with 16 px bars: the first pass finds only the
    // vertical bar, which leaves 984, and the second then finds 990 too wide as well.
    for (int pass = 0; pass < 2; ++pass) {
        vertical = m_contentSize.height() > viewport.height();
        horizontal = m_contentSize.width() > viewport.width();
        viewport = area - QSize(vertical ? extent : 0, horizontal ? extent : 0);
    }
    m_needsVerticalBar = vertical;
    m_needsHorizontalBar = horizontal;
    // An area smaller than a bar would otherwise give a negative size.
    m_viewportSize = viewport.expandedTo(QSize(0, 0));
}

QRect PageViewLayout::pageRect(int horizontalPosition, int verticalPosition) const
{
    // Each direction is decided alone: content that fits is centred and its scroll position
    // ignored, otherwise the page starts after the spacing and shifts back by the position.
    const int x = m_contentSize.width() <= m_viewportSize.width()
                      ? (m_viewportSize.width() - m_pageSize.width()) / 2
                      : kPageSpacing - horizontalPosition;
    const int y = m_contentSize.height() <= m_viewportSize.height()
                      ? (m_viewportSize.height() - m_pageSize.height()) / 2
                      : kPageSpacing - verticalPosition;
    return {QPoint(x, y), m_pageSize};
}

} // namespace preview
