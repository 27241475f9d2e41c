#pragma once

#include "DisplayPage.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace report {

// Paints one page of a display list, scaled into a target rectangle of the painter. Font sizes and
// line widths follow the scale, so the same code serves the screen, printers and PDF files.
class PagePainter
{
public:
    PagePainter(QPainter &painter, const QSizeF &pageSizeMm, const QRectF &target);

    void paint(const DisplayPage &page);

private:
    struct ScaledFont
    {
        QRawFont raw;
        qreal ascent = 0;
    };

    QRectF toDevice(const QRectF &mm) const;
    const ScaledFont &scaledFont(const FontStyle &style);
    void paintText(const DisplayText &text);
    void paintShape(const DisplayShape &shape);
    void paintHatch(const QRectF &rect, Hatch hatch);

    QPainter &m_painter;
    QRectF m_target;
    qreal m_scaleX;
    qreal m_scaleY;
    QHash<FontStyle, ScaledFont> m_fonts;
};

} // namespace report
