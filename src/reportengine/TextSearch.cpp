/*
 * Collects matches page by page from one PageScan, and turns a match back into a box by measuring
 * the glyph advances of its text again, in the weight, slant, size and alignment the text carries.
 */
#include "TextSearch.h"

#include "PageScan.h"

#include <QFont>
#include <QRawFont>

namespace report {

namespace {

constexpr qreal mmPerPoint = 25.4 / 72.0;

// The advance of `text` in millimetres, as PagePainter lays out glyphs (design metrics, no kerning).
qreal advanceMm(const QRawFont &font, const QString &text)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    qreal advance = 0;
    for (const QPointF &a : font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics))
        advance += a.x();
    return advance;
}

} // namespace

QVector<TextMatch> TextSearch::findAll(const PageAccess &pages, const QString &needle)
{
    QVector<TextMatch> out;
    if (needle.isEmpty())
        return out;
    const PageScan scan(pages, needle);
    for (int p = 0, count = pages.pageCount(); p < count; ++p)
        out += scan.page(p);
    return out;
}

QRectF TextSearch::matchRectMm(const PageAccess &pages, const TextMatch &match)
{
    // Holding the page pointer keeps the text referenced below alive. A missing page or a text
    // index out of range gives a null rectangle.
    const std::shared_ptr<const DisplayPage> page = pages.page(match.page);
    if (!page || match.text < 0 || match.text >= page->texts.size())
        return {};
    const DisplayText &t = page->texts[match.text];
    QFont font(QStringLiteral("Arial"));
    font.setBold(t.font.bold);
    font.setItalic(t.font.italic);
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(t.font.pointSize * mmPerPoint); // one "pixel" a millimetre
    const qreal whole = advanceMm(raw, t.text);
    // The match is placed from where the whole text starts, which depends on the alignment: in a
    // box from 10 to 60 mm, a 30 mm text starts at 10, at 30 when right-aligned, or at 20 when
    // centred.
    qreal left = t.rectMm.left();
    if (t.alignment & Qt::AlignRight)
        left = t.rectMm.right() - whole;
    else if (t.alignment & Qt::AlignHCenter)
        left = t.rectMm.left() + (t.rectMm.width() - whole) / 2;
    const qreal before = advanceMm(raw, t.text.left(match.start));
    const qreal width = advanceMm(raw, t.text.mid(match.start, match.length));
    const qreal height = raw.ascent() + raw.descent();
    return QRectF(left + before, t.rectMm.top(), width, std::max(height, 0.1));
}

} // namespace report
