#pragma once

#include "ZoomSetting.h"

#include <QRect>
#include <QSize>
#include <QSizeF>

namespace preview {

// Where the page viewer puts one page: its size in pixels, the scrollable content around it and
// which scroll bars that content needs. Pure geometry, computed apart from any painting.
class PageViewLayout
{
public:
    static constexpr int kPageSpacing = 30; // space around the page, in pixels
    static constexpr qreal kMmPerInch = 25.4;

    struct Input
    {
        QSizeF pageSizeMm;
        qreal dpiX = 96;
        qreal dpiY = 96;
        QSize area;              // the viewport as it would be without scroll bars
        int scrollBarExtent = 0; // what a scroll bar takes from the area
        ZoomSetting zoom = ZoomSetting::zsPageWidth;
        int percentage = 100;    // used by zsPercentage only
    };

    static PageViewLayout compute(const Input &input);

    QSize pageSize() const { return m_pageSize; }
    QSize contentSize() const { return m_contentSize; }
    QSize viewportSize() const { return m_viewportSize; }
    bool needsVerticalBar() const { return m_needsVerticalBar; }
    bool needsHorizontalBar() const { return m_needsHorizontalBar; }
    // The zoom the page is shown at, whatever the mode chose (100 = the page's real size on screen).
    int effectivePercentage() const { return m_effectivePercentage; }
    int verticalRange() const { return qMax(0, m_contentSize.height() - m_viewportSize.height()); }
    int horizontalRange() const { return qMax(0, m_contentSize.width() - m_viewportSize.width()); }
    // The page in viewport coordinates at the given scroll positions; centred when it fits.
    QRect pageRect(int horizontalPosition, int verticalPosition) const;

private:
    void fitBars(QSize area, int extent);

    QSize m_pageSize;
    QSize m_contentSize;
    QSize m_viewportSize;
    bool m_needsVerticalBar = false;
    bool m_needsHorizontalBar = false;
    int m_effectivePercentage = 100;
};

} // namespace preview
