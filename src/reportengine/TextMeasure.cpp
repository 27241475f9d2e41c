#include "TextMeasure.h"

#include <QFont>

#include <algorithm>

namespace report {

namespace {

constexpr qreal mmPerPoint = 25.4 / 72.0;
// Design metrics scale linearly: measure once at a size large enough to keep the sums precise.
constexpr qreal unitPixelSize = 100.0;

qreal toMm(qreal unitPixels, const FontStyle &style)
{
    return unitPixels / unitPixelSize * style.pointSize * mmPerPoint;
}

} // namespace

QRawFont TextMeasure::rawFont(const FontStyle &style, qreal pixelSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(std::max(0.1, pixelSize));
    return raw;
}

const QRawFont &TextMeasure::unitFont(const FontStyle &style)
{
    FontStyle key = style;
    key.pointSize = 1; // one raw font per weight and slant serves every size
    auto it = m_fonts.find(key);
    if (it == m_fonts.end())
        it = m_fonts.insert(key, rawFont(style, unitPixelSize));
    return *it;
}

qreal TextMeasure::widthMm(const QString &text, const FontStyle &style)
{
    if (text.isEmpty())
        return 0;
    const QRawFont &raw = unitFont(style);
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    qreal advance = 0;
    for (const QPointF &a : raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics))
        advance += a.x();
    return toMm(advance, style);
}

qreal TextMeasure::ascentMm(const FontStyle &style)
{
    return toMm(unitFont(style).ascent(), style);
}

} // namespace report
