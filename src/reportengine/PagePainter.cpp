#include "PagePainter.h"

#include "TextMeasure.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace report {

namespace {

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

    for (const DisplayImage &image : page.images)
        m_painter.drawImage(toDevice(image.rectMm), image.image);

    for (const DisplayLine &line : page.lines) {
        QPen pen(Qt::black, line.widthPt * mmPerPoint * m_scaleY);
        pen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(pen);
        const QRectF r = toDevice(QRectF(line.lineMm.p1(), line.lineMm.p2()));
        m_painter.drawLine(QLineF(r.topLeft(), r.bottomRight()));
    }

    m_painter.setPen(Qt::black);
    for (const DisplayText &text : page.texts)
        paintText(text);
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

    qreal x = rect.left();
    if (text.alignment & Qt::AlignRight)
        x = rect.right() - advance;
    else if (text.alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - advance) / 2;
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
