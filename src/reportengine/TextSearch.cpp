#include "TextSearch.h"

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
    const int pageCount = pages.pageCount();
    for (int p = 0; p < pageCount; ++p) {
        const std::shared_ptr<const DisplayPage> page = pages.page(p);
        if (!page)
            continue;
        const QVector<DisplayText> &texts = page->texts;
        for (int t = 0; t < texts.size(); ++t) {
            const QString &text = texts[t].text;
            if (text.size() < needle.size())
                continue;
            for (qsizetype at = text.indexOf(needle, 0, Qt::CaseInsensitive); at >= 0;
                 at = text.indexOf(needle, at + needle.size(), Qt::CaseInsensitive))
                out.append({p, t, int(at), int(needle.size())});
        }
    }
    return out;
}

QRectF TextSearch::matchRectMm(const PageAccess &pages, const TextMatch &match)
{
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
