#include "PagePainter.h"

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

const PagePainter::ScaledFont &PagePainter::scaledFont(const FontSpec &spec)
{
    auto it = m_fonts.find(spec);
    if (it == m_fonts.end()) {
        QFont font(QStringLiteral("Arial"));
        // The device turns points into pixels at its own resolution; ask for the size that gives
        // the printed height at the page's scale.
        const int dpi = m_painter.device() ? m_painter.device()->logicalDpiY() : 96;
        font.setPointSizeF(std::max(0.1, spec.pointSize * mmPerPoint * m_scaleY * 72.0 / dpi));
        font.setBold(spec.bold);
        font.setItalic(spec.italic);
        // Unhinted glyphs keep the same proportions at every zoom, as on paper.
        font.setHintingPreference(QFont::PreferNoHinting);
        it = m_fonts.insert(spec, ScaledFont{font, QFontMetricsF(font, m_painter.device())});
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
    m_painter.setFont(font.font);
    const int flags = int(text.alignment) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    // Clipping costs a save/restore in every output; only texts that overflow their box need it.
    if (text.clip && font.metrics.horizontalAdvance(text.text) > rect.width()) {
        m_painter.save();
        m_painter.setClipRect(rect, Qt::IntersectClip);
        m_painter.drawText(rect, flags, text.text);
        m_painter.restore();
    } else {
        m_painter.drawText(rect, flags, text.text);
    }
}

} // namespace report
