/*
 * Draws a laid-out page by turning millimetres into device coordinates, with two scales that the
 * constructor takes from the target's size over the page's size. paint works in layers, shapes,
 * images, lines and then texts, so that later ones cover earlier ones. Pen widths and font sizes
 * come in points and go through mmPerPoint and the vertical scale. Scaled fonts are kept by style
 * alone, which is enough because the scales stay fixed once the object is built.
 */
#include "PagePainter.h"

#include "TextMeasure.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace report {

namespace {

// An inch is 72 points or 25.4 mm, so 12 pt is 4.23 mm, and at 4 device units per millimetre a
// font of that size is 16.9 units high.
constexpr qreal mmPerPoint = 25.4 / 72.0;

} // namespace

PagePainter::PagePainter(QPainter &painter, const QSizeF &pageSizeMm, const QRectF &target)
    : m_painter(painter),
      m_target(target),
      m_scaleX(target.width() / pageSizeMm.width()),
      m_scaleY(target.height() / pageSizeMm.height())
{
}

QRectF PagePainter::toDevice(const QRectF &mm) const
{
    return QRectF(m_target.x() + mm.x() * m_scaleX, m_target.y() + mm.y() * m_scaleY, mm.width() * m_scaleX,
                  mm.height() * m_scaleY);
}

// The reference points into m_fonts, and a later insert may move what it refers to: use it before
// asking for another style.
const PagePainter::ScaledFont &PagePainter::scaledFont(const FontStyle &style)
{
    auto it = m_fonts.find(style);
    if (it == m_fonts.end()) {
        // The glyphs are sized in device pixels for the page's scale, whatever the device's resolution.
        QRawFont raw = TextMeasure::rawFont(style, style.pointSize * mmPerPoint * m_scaleY);
        it = m_fonts.insert(style, ScaledFont{raw, raw.ascent()});
    }
    return *it;
}

void PagePainter::paint(const DisplayPage &page)
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    for (const DisplayShape &shape : page.shapes)
        paintShape(shape);

    for (const DisplayImage &image : page.images)
        m_painter.drawImage(toDevice(image.rectMm), image.image);

    for (const DisplayLine &line : page.lines) {
        QPen pen(Qt::black, line.widthPt * mmPerPoint * m_scaleY);
        pen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(pen);
        // The rectangle only carries the two end points and is not normalized. A line from (10,
        // 20) to (50, 5) has a height of -15, so topLeft and bottomRight still give its own ends
        // and its slope is kept.
        const QRectF r = toDevice(QRectF(line.lineMm.p1(), line.lineMm.p2()));
        m_painter.drawLine(QLineF(r.topLeft(), r.bottomRight()));
    }

    // Glyph runs are drawn in the pen's colour, and the shapes and lines before have left their
    // own pens set.
    m_painter.setPen(Qt::black);
    for (const DisplayText &text : page.texts)
        paintText(text);
    m_painter.restore();
}

void PagePainter::paintShape(const DisplayShape &shape)
{
    // Without a valid stroke colour the pen stays NoPen: a rectangle gets no outline, and a
    // polyline shows only its dots, if it has them, in black.
    QPen pen(Qt::NoPen);
    if (shape.stroke.isValid()) {
        pen = QPen(shape.stroke, shape.strokePt * mmPerPoint * m_scaleY);
        pen.setStyle(shape.dashed ? Qt::DashLine : Qt::SolidLine);
    }
    if (shape.kind == DisplayShape::Kind::Rect) {
        const QRectF rect = toDevice(shape.rectMm);
        if (shape.fill.isValid())
            m_painter.fillRect(rect, shape.fill);
        // The hatch lies over the fill and under the outline, so the order of these three steps
        // matters.
        paintHatch(rect, shape.hatch);
        if (pen.style() != Qt::NoPen) {
            m_painter.setPen(pen);
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawRect(rect);
        }
        return;
    }
    QPolygonF points;
    points.reserve(shape.pointsMm.size());
    for (const QPointF &p : shape.pointsMm)
        points.append(toDevice(QRectF(p, QSizeF())).topLeft());
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPolyline(points);
    if (shape.dotMm > 0) {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(shape.stroke.isValid() ? shape.stroke : QColor(Qt::black));
        // The radii are scaled per axis like the positions, so a dot stretches with the page when
        // the target has other proportions.
        const qreal rx = shape.dotMm / 2 * m_scaleX;
        const qreal ry = shape.dotMm / 2 * m_scaleY;
        for (const QPointF &p : points)
            m_painter.drawEllipse(p, rx, ry);
    }
}

void PagePainter::paintHatch(const QRectF &rect, Hatch hatch)
{
    if (hatch == Hatch::None || rect.isEmpty())
        return;
    constexpr qreal spacingMm = 1.6;
    const qreal step = spacingMm * m_scaleX;
    if (step <= 0)
        return;
    m_painter.save();
    m_painter.setClipRect(rect, Qt::IntersectClip);
    m_painter.setPen(QPen(QColor(0, 0, 0, 150), 0.25 * mmPerPoint * m_scaleY));
    const qreal w = rect.width();
    const qreal h = rect.height();
    // Each diagonal spans the full height and moves h sideways, so the start has to lie h before
    // the left edge. In a box 30 wide and 10 high, the line from t = -4 enters through the left
    // side and ends at 6; starting at 0 would leave that corner bare. The clip cuts what sticks
    // out.
    const auto lines = [&](auto line) {
        for (qreal t = -h; t < w + h; t += step)
            m_painter.drawLine(line(t));
    };
    if (hatch == Hatch::Forward || hatch == Hatch::Cross)
        lines([&](qreal t) { return QLineF(rect.left() + t, rect.bottom(), rect.left() + t + h, rect.top()); });
    if (hatch == Hatch::Backward || hatch == Hatch::Cross)
        lines([&](qreal t) { return QLineF(rect.left() + t, rect.top(), rect.left() + t + h, rect.bottom()); });
    // Starting half a step in keeps the first line off the box's edge, where it would merge with
    // the outline.
    if (hatch == Hatch::Horizontal)
        for (qreal y = rect.top() + step / 2; y < rect.bottom(); y += step)
            m_painter.drawLine(QLineF(rect.left(), y, rect.right(), y));
    if (hatch == Hatch::Vertical)
        for (qreal x = rect.left() + step / 2; x < rect.right(); x += step)
            m_painter.drawLine(QLineF(x, rect.top(), x, rect.bottom()));
    m_painter.restore();
}

void PagePainter::paintText(const DisplayText &text)
{
    const QRectF rect = toDevice(text.rectMm);
    if (text.background.isValid())
        m_painter.fillRect(rect, text.background);
    if (text.text.isEmpty())
        return;
    const ScaledFont &font = scaledFont(text.font);
    // Report texts are short single lines in a Latin script: mapping characters straight to glyphs
    // with their design advances (no shaping, no kerning, no hinting) gives the same widths at every
    // zoom and on paper, and costs a fraction of the painter's text layout.
    const QList<quint32> glyphs = font.raw.glyphIndexesForString(text.text);
    const QList<QPointF> advances = font.raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    // Each glyph stands at the sum of the advances before it: advances of 3, 2 and 4 give
    // positions 0, 3 and 5, and leave the text's whole width, 9, in advance for aligning and
    // clipping below.
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    qreal advance = 0;
    for (const QPointF &a : advances) {
        positions.append(QPointF(advance, 0));
        advance += a.x();
    }
    QGlyphRun run;
    run.setRawFont(font.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);

    // A text wider than its box sticks out on the side away from its alignment, or on both sides
    // when centred, as the offset then turns negative.
    qreal x = rect.left();
    if (text.alignment & Qt::AlignRight)
        x = rect.right() - advance;
    else if (text.alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - advance) / 2;
    // drawGlyphRun takes the baseline's position, so the ascent puts the top of the font at the
    // top of the box.
    const QPointF baseline(x, rect.top() + font.ascent);
    // Clipping costs a save/restore in every output; only texts that overflow their box need it.
    if (text.clip && advance > rect.width()) {
        m_painter.save();
        m_painter.setClipRect(rect, Qt::IntersectClip);
        m_painter.drawGlyphRun(baseline, run);
        m_painter.restore();
    } else {
        m_painter.drawGlyphRun(baseline, run);
    }
}

} // namespace report
